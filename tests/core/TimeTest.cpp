/*
 * Checks how real frame time becomes scaled game time and how many fixed steps follow from it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace eng;

namespace {
struct StepCounter : Component {
  int steps = 0;
  void FixedUpdate() override {
    ++steps;
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::fixedDeltaTime());
  }
};
}  // namespace

class FixedSteps : public ::testing::TestWithParam<std::pair<float, int>> {};

TEST_P(FixedSteps, PerSecondOfRealTimeFollowTheTimeScale) {
  Engine engine;
  auto& c = CreateObject("c").AddComponent<StepCounter>();
  engine.Frame();
  // Drops the steps of the first frame, which ran before the scale was set.
  c.steps = 0;
  Time::SetTimeScale(GetParam().first);
  engine.RunFrames(60);
  // Sixty frames make one real second, which at scale 1 holds 50 steps; one step either way is
  // allowed.
  EXPECT_NEAR(c.steps, GetParam().second, 1);
}

INSTANTIATE_TEST_SUITE_P(Scales, FixedSteps,
                         ::testing::Values(std::pair{1.f, 50}, std::pair{0.5f, 25}, std::pair{0.1f, 5},
                                           std::pair{0.f, 0}, std::pair{2.f, 100}));

TEST(Time, LongFramesAreCappedAndScaled) {
  Engine engine;
  engine.Frame(2.0);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0, 1e-6);
  Time::SetTimeScale(0.5f);
  engine.Frame(0.1);
  EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2);
  Time::SetTimeScale(-1);
  // A negative scale is held at 0.
  EXPECT_EQ(Time::timeScale(), 0.f);
}
