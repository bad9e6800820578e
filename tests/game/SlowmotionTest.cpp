/*
 * Checks slow motion as a run of phases: a transition down to the target scale, a hold, and a
 * transition back to the scale it started from. CreateSlowmotion takes its first step inside the
 * call, and later frames carry it on in real time, with a sound at the start of each transition.
 * The tests watch the state, the global time scale and the recorded sounds. StopSlowmotion breaks
 * off any phase and sets the scale to 1, whereas a natural end restores the starting scale.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/SoundEffects.h"
#include "game/SlowmotionManager.h"

using namespace eng;
using sh::SlowmotionManager;
using sh::SlowmotionParams;
using sh::SlowmotionState;

namespace {

// Replaces the sound player with a recorder that notes each request and its real time. The engine
// is a member, so loops within a test reuse the same engine and manager.
class SlowmotionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sh::SoundEffects::SetPlayer([this](const sh::SoundEffects::Request& r) {
      sounds.push_back(r);
      soundTimes.push_back(Time::realtimeSinceStartup());
    });
  }
  // The recorder holds a pointer to this fixture, so it must be removed before the fixture goes
  // away.
  void TearDown() override { sh::SoundEffects::SetPlayer({}); }

  // Real time at which the manager first reaches `state`.
  double RunUntilState(SlowmotionManager& m, SlowmotionState state, int maxFrames = 2000) {
    // The wait also ends after maxFrames, so a state that is never reached shows up in the
    // caller's checks.
    engine.RunUntil([&] { return m.state == state; }, maxFrames);
    return Time::realtimeSinceStartup();
  }

  Engine engine;
  std::vector<sh::SoundEffects::Request> sounds;
  std::vector<double> soundTimes;
};

// Phases change only on frame boundaries, so times are compared with a tolerance of 1.5 frames.
constexpr double kFrame = 1.0 / 60;

}  // namespace

TEST_F(SlowmotionTest, PhasesRunInRealTimeWithSoundsAndReturnToTheStartingScale) {
  for (float startScale : {1.f, 0.5f}) {
    // The recorder outlives each pass, and the count of two sounds below is per pass.
    sounds.clear();
    soundTimes.clear();
    auto& m = SlowmotionManager::instance();
    Time::SetTimeScale(startScale);
    double t0 = Time::realtimeSinceStartup();
    m.CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.f, 0.4f));
    EXPECT_EQ(m.state, SlowmotionState::transitionIn);
    EXPECT_FLOAT_EQ(Time::timeScale(), startScale) << "the first step is at u = 0";

    // Halfway down the scale is halfway between the start and the target.
    engine.RunFrames(6);
    EXPECT_NEAR(Time::timeScale(), startScale + (0.1f - startScale) * 0.5f, 0.02f);

    double holdAt = RunUntilState(m, SlowmotionState::duration);
    EXPECT_NEAR(holdAt - t0, 0.2, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
    double outAt = RunUntilState(m, SlowmotionState::transitionOut);
    EXPECT_NEAR(outAt - holdAt, 2.0, 1.5 * kFrame) << "the hold is real time, not slowed game time";
    double endAt = RunUntilState(m, SlowmotionState::none);
    EXPECT_NEAR(endAt - outAt, 0.4, 1.5 * kFrame);
    EXPECT_FLOAT_EQ(Time::timeScale(), startScale) << "back to where it started, not to 1";
    EXPECT_FALSE(m.currentSlowmotionRoutine);

    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0].name, "SlowmotionIn");
    EXPECT_EQ(sounds[1].name, "SlowmotionOut");
    for (auto& s : sounds) {
      EXPECT_FLOAT_EQ(s.volume, 0.15f);
      EXPECT_FLOAT_EQ(s.pitch, 1.2f);
      EXPECT_EQ(s.delay, 0.f);
    }
    EXPECT_NEAR(soundTimes[0], t0, 1e-9);
    EXPECT_NEAR(soundTimes[1], outAt, 1e-9);
  }
}

TEST_F(SlowmotionTest, RequestDuringAnotherIsRefusedButRemembered) {
  LogCapture log;
  auto& m = SlowmotionManager::instance();
  m.CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 2.f, 0.4f));
  RunUntilState(m, SlowmotionState::duration);
  m.CreateSlowmotion(SlowmotionParams(0.5f, 0.f, 1.f, 0.f));
  EXPECT_TRUE(log.Has("Can't start new slowmotion before completing previous!"));
  // The refused request overwrites savedParams, but the running one keeps its own target, as the
  // scale of 0.1 below shows.
  EXPECT_FLOAT_EQ(m.savedParams.targetTimeScaleValue, 0.5f);
  engine.Frame();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  // Only the opening sound has played: the refused request added none, and the closing one comes
  // with the transition out.
  EXPECT_EQ(sounds.size(), 1u);
  RunUntilState(m, SlowmotionState::none);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SlowmotionTest, StopInAnyPhaseSetsScaleOneAtOnceAndForGood) {
  for (SlowmotionState phase : {SlowmotionState::transitionIn, SlowmotionState::duration,
                                SlowmotionState::transitionOut}) {
    auto& m = SlowmotionManager::instance();
    // Starting at 0.5 tells the two endings apart: a natural end would give 0.5, a stop gives 1.
    Time::SetTimeScale(0.5f);
    m.CreateSlowmotion(SlowmotionParams(0.1f, 0.2f, 1.f, 0.4f));
    RunUntilState(m, phase);
    // Two frames in, every phase is still running, as the shortest lasts 0.2 s or 12 frames.
    engine.RunFrames(2);
    ASSERT_EQ(m.state, phase);
    m.StopSlowmotion();
    EXPECT_EQ(m.state, SlowmotionState::none);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << "1, not the starting 0.5";
    // 120 frames are 2 s, longer than the full 0.2 + 1 + 0.4 s, so a routine that survived the
    // stop would have changed the scale by now.
    engine.RunFrames(120);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f) << static_cast<int>(phase);
    EXPECT_EQ(m.state, SlowmotionState::none);
    // A new one may start at once.
    m.CreateSlowmotion(SlowmotionParams(0.1f, 0.f, 0.f, 0.f));
    engine.Frame();
    EXPECT_EQ(m.state, SlowmotionState::none);
  }
  // Without a running one nothing changes.
  Time::SetTimeScale(0.3f);
  SlowmotionManager::instance().StopSlowmotion();
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
}

TEST_F(SlowmotionTest, MenusEndlessHoldLastsUntilStopped) {
  auto& m = SlowmotionManager::instance();
  // The hold time is the largest float, which no number of frames will use up; one minute of
  // frames stands in for that here.
  m.CreateSlowmotion(SlowmotionParams(0.02f, 0.2f, 3.4028235e38f, 0.8f));
  engine.RunFrames(60 * 60);
  EXPECT_EQ(m.state, SlowmotionState::duration);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.02f);
  m.StopSlowmotion();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SlowmotionTest, ZeroTransitionSetsTheTargetInTheFirstStep) {
  auto& m = SlowmotionManager::instance();
  m.CreateSlowmotion(SlowmotionParams(0.1f, 0.f, 1.f, 0.4f));
  // No frame has run yet: the first step passes straight through the empty transition into the
  // hold.
  EXPECT_EQ(m.state, SlowmotionState::duration);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
}

TEST_F(SlowmotionTest, ConditionControlledHoldEndsWhenTheConditionHolds) {
  auto& m = SlowmotionManager::instance();
  bool released = false;
  SlowmotionParams p(0.1f, 0.f, 0.f, 0.f, [&] { return released; });
  EXPECT_EQ(p.type(), sh::SlowmotionType::eventControlled);
  EXPECT_EQ(SlowmotionParams().type(), sh::SlowmotionType::constant);
  m.CreateSlowmotion(p);
  // The hold time of 0 does not count once a condition is given: after 300 frames, or 5 s, the
  // hold still stands.
  engine.RunFrames(300);
  EXPECT_EQ(m.state, SlowmotionState::duration);
  released = true;
  // The transition out also takes no time, so a single frame leads from the hold to the restored
  // scale.
  engine.Frame();
  EXPECT_EQ(m.state, SlowmotionState::none);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(SlowmotionTest, ManagerDyingWithItsSceneLeavesTheScaleWhereItWas) {
  SlowmotionManager* m = nullptr;
  // Created by the scene, this manager is not persistent, unlike one that instance() makes itself.
  engine.scenes().LoadSceneNow("level", [&](Scene&) { m = &CreateObject("slowmo").AddComponent<SlowmotionManager>(); });
  ASSERT_EQ(&SlowmotionManager::instance(), m);
  m->CreateSlowmotion(SlowmotionParams(0.1f, 0.f, 2.f, 0.4f));
  engine.scenes().LoadSceneNow("next", [](Scene&) {});
  // 200 frames are about 3.3 s, longer than the 2 + 0.4 s left, so the routine died with its
  // manager and nothing restored the scale.
  engine.RunFrames(200);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.1f);
  // This call creates a fresh manager, which knows nothing of the interrupted slow motion.
  EXPECT_EQ(SlowmotionManager::instance().state, SlowmotionState::none);
}
