/*
 * Checks delayed actions and the parameter loop of RoutineManager by stepping the engine a known
 * number of frames. Callbacks record the frame or the real time at which they ran, and the tests
 * compare that with the moment of the request. The loop is awaited from a routine on a host
 * component, so its end shows in a flag set after the await.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "foundation/RoutineManager.h"

using namespace eng;
using sh::RoutineManager;

namespace {

struct Host : Component {};

// Runs a whileLoop nested in a routine of its own, recording the frame of each step.
Routine RunLoop(float start, float end, std::vector<std::pair<float, int64_t>>* seen, bool* done) {
  co_await RoutineManager::whileLoop(
      start, [end](float p) { return p < end; }, [](float p) { return p + 1; },
      [seen](float p) { seen->emplace_back(p, Time::frameCount()); });
  *done = true;
}

}  // namespace

TEST(RoutineManager, FrameDelays) {
  Engine engine;
  auto& rm = RoutineManager::instance();
  int ran = 0;
  // The type of the delay picks its unit: integers count frames, while the double 1.0 in the next
  // test means seconds.
  rm.RunAction([&] { ++ran; }, 0L);
  EXPECT_EQ(ran, 1) << "zero ticks run inside the call";
  rm.RunAction([&] { ++ran; }, -3);
  EXPECT_EQ(ran, 2);

  int64_t firedAt = -1;
  int64_t start = Time::frameCount();
  rm.RunAction([&] { firedAt = Time::frameCount(); }, int64_t{3});
  engine.RunFrames(2);
  EXPECT_EQ(firedAt, -1);
  engine.Frame();
  EXPECT_EQ(firedAt, start + 3);

  rm.RunAction(RoutineManager::Action{}, 1);  // no action: nothing to run, no crash
  engine.Frame();
}

TEST(RoutineManager, GameTimeDelayStretchesWithTimeScaleRealTimeDelayDoesNot) {
  Engine engine;
  auto& rm = RoutineManager::instance();
  Time::SetTimeScale(0.1f);
  double gameAt = -1, realAt = -1;
  double t0 = Time::realtimeSinceStartup();
  rm.RunAction([&] { gameAt = Time::realtimeSinceStartup() - t0; }, 1.0);
  rm.RunActionNonDeltaTime([&] { realAt = Time::realtimeSinceStartup() - t0; }, 1.0f);
  // At scale 0.1 one game second lasts 1.0 / 0.1 = 10 real seconds; 700 frames at 60 per second
  // give about 11.7, enough for both delays.
  engine.RunFrames(700);
  EXPECT_NEAR(realAt, 1.0, 1.5 / 60);
  EXPECT_NEAR(gameAt, 10.0, 1.5 / 60);
}

TEST(RoutineManager, DelayedActionsAreDroppedWithTheManager) {
  Engine engine;
  auto& rm = RoutineManager::instance();
  bool ran = false;
  rm.RunAction([&] { ran = true; }, 5);
  Destroy(&rm.gameObject());
  engine.RunFrames(10);
  EXPECT_FALSE(ran);
}

TEST(RoutineManager, WhileLoopTestsAppliesAdvancesOncePerFrame) {
  Engine engine;
  auto& host = CreateObject("h").AddComponent<Host>();
  std::vector<std::pair<float, int64_t>> seen;
  bool done = false;
  int64_t f0 = Time::frameCount();
  // The first step runs inside StartRoutine, so 0, 1 and 2 are applied in frames f0, f0 + 1 and f0
  // + 2; in the next frame 3 < 3 fails and the loop ends.
  host.StartRoutine(RunLoop(0, 3, &seen, &done));
  engine.RunFrames(2);
  EXPECT_FALSE(done);
  engine.Frame();
  EXPECT_TRUE(done) << "finishes on the fourth step";
  ASSERT_EQ(seen.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[i].first, static_cast<float>(i));
    EXPECT_EQ(seen[i].second, f0 + i);
  }
}

TEST(RoutineManager, WhileLoopEndsWhenItsParameterCannotAdvance) {
  Engine engine;
  auto& host = CreateObject("h").AddComponent<Host>();
  // A progress loop over a zero duration: 0 / 0 is NaN, which "not yet done" tests accept.
  float duration = 0;
  int steps = 0;
  bool done = false;
  // The lambda is a coroutine whose captures live in the closure, not in the routine, so it needs
  // a named variable that outlives the frames run below.
  auto loop = [&]() -> Routine {
    co_await RoutineManager::whileLoop(
        0, [](float p) { return !(p >= 1); }, [&](float p) { return p + 0 / duration; },
        [&](float) { ++steps; });
    done = true;
  };
  host.StartRoutine(loop());
  engine.RunFrames(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(steps, 1);
}
