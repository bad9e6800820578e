/*
 * Runs coroutine routines on a component inside an Engine and checks in which frame each step
 * happens. StartRoutine runs a routine up to its first wait at once, and Engine::Frame carries out
 * the later steps. The routines write through pointers to a test's locals, so the tests read plain
 * counters and flags between frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {
struct Host : Component {};

Routine Steps(std::vector<int64_t>* frames) {
  frames->push_back(Time::frameCount());
  co_await NextFrame();
  frames->push_back(Time::frameCount());
  co_await NextFrame();
  frames->push_back(Time::frameCount());
}

Routine AfterGame(float s, bool* done) {
  co_await WaitSeconds(s);
  *done = true;
}

Routine AfterReal(float s, bool* done) {
  co_await WaitRealSeconds(s);
  *done = true;
}

Routine Child(int* n) {
  ++*n;
  co_await NextFrame();
  ++*n;
}

Routine Parent(int* n, bool* done) {
  co_await Child(n);
  co_await Child(n);
  *done = true;
}

Routine Forever(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame();
  }
}
}  // namespace

TEST(Routine, FirstStepRunsInsideStartThenOncePerFrame) {
  Engine engine;
  auto& h = CreateObject("h").AddComponent<Host>();
  std::vector<int64_t> frames;
  h.StartRoutine(Steps(&frames));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0], 0);
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(frames, (std::vector<int64_t>{0, 1, 2}));
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST(Routine, GameTimeWaitsStretchWithTimeScaleRealTimeWaitsDoNot) {
  Engine engine;
  auto& h = CreateObject("h").AddComponent<Host>();
  Time::SetTimeScale(0.1f);
  bool game = false, real = false;
  h.StartRoutine(AfterGame(1.f, &game));
  h.StartRoutine(AfterReal(1.f, &real));
  engine.RunFrames(61);  // just over 1 s of real time
  // At a scale of 0.1 these 61 frames of 1/60 s hold about 0.1 s of game time, so the game wait
  // needs some 600 frames to end.
  EXPECT_TRUE(real);
  EXPECT_FALSE(game);
  engine.RunFrames(540);  // 10 s of real time in all
  EXPECT_TRUE(game);
}

TEST(Routine, NestedRoutinesRunInPlace) {
  Engine engine;
  auto& h = CreateObject("h").AddComponent<Host>();
  int n = 0;
  bool done = false;
  h.StartRoutine(Parent(&n, &done));
  EXPECT_EQ(n, 1);
  engine.Frame();
  EXPECT_EQ(n, 3);  // first child finished, second began in the same step
  engine.Frame();
  EXPECT_EQ(n, 4);
  EXPECT_TRUE(done);
}

TEST(Routine, StopsOnDestroyDeactivationAndHandle) {
  Engine engine;
  auto& a = CreateObject("a");
  auto& h = a.AddComponent<Host>();
  int n1 = 0, n2 = 0, n3 = 0;
  RoutineHandle handle = h.StartRoutine(Forever(&n1));
  engine.Frame();
  // One step ran inside StartRoutine and one in the frame.
  EXPECT_EQ(n1, 2);
  handle.Stop();
  engine.Frame();
  EXPECT_EQ(n1, 2);
  EXPECT_FALSE(handle.running());

  h.StartRoutine(Forever(&n2));
  a.SetActive(false);
  a.SetActive(true);
  engine.Frame();
  // Switching the object off ended the routine, and switching it on again does not resume it: n2
  // keeps the 1 from StartRoutine.
  EXPECT_EQ(n2, 1);

  h.StartRoutine(Forever(&n3));
  Destroy(&a);
  engine.Frame();  // this frame's step still runs; the object dies at its end
  int before = n3;
  engine.Frame();
  EXPECT_EQ(n3, before);
  EXPECT_EQ(engine.routines().count(), 0u);
}

TEST(Routine, CannotStartOnInactiveObject) {
  Engine engine;
  auto& a = CreateObject("a");
  auto& h = a.AddComponent<Host>();
  a.SetActive(false);
  int n = 0;
  RoutineHandle handle = h.StartRoutine(Forever(&n));
  // Not even the first step, which StartRoutine otherwise runs at once, may happen here.
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(handle.running());
}
