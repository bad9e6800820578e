// The dismount arrow: swinging, the deferred early release, the angle handed over when a wheel
// breaks, and being put away at the play zone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/DismountArrow.h"
#include "game/GameController.h"

namespace {

using sh::DismountArrow;
using sh::GameController;
using sh::GameState;

// One frame at 60 frames a second. It is also the slack allowed where a deferred release is timed,
// because the first frame past the threshold may come up to one frame late.
constexpr double kFrame = 1.0 / 60;

// Each test gets its own engine from engine_. Load builds a scene and hands out the arrow, while
// target_ stands in for the vehicle. Both pointers belong to the scene loaded last, so a test that
// loads again must take the new reference and drop the old one. Shown reads the visuals' own
// active flag and RootAngle the root's z rotation in degrees.
class Arrow : public ::testing::Test {
 protected:
  // A controller, an arrow with its root and visuals, and a point for it to follow.
  DismountArrow& Load(float minAngle = 0, float maxAngle = 90) {
    engine_.scenes().LoadSceneNow("Arrow", [this, minAngle, maxAngle](eng::Scene&) {
      eng::CreateObject("Game").AddComponent<GameController>();
      auto& holder = eng::CreateObject("DismountArrow");
      auto& arrow = holder.AddComponent<DismountArrow>();
      auto& root = eng::CreateObject("ArrowRoot", &holder.transform());
      auto& graphics = eng::CreateObject("ArrowGraphics", &root.transform());
      graphics.SetActive(false);
      arrow.root = &root;
      arrow.graphicsHolder = &graphics;
      arrow.minAngle = minAngle;
      arrow.maxAngle = maxAngle;
      arrow.progressSpeed = 3;
      arrow.followPositionOffset = {0, 1.5f, 0};
      target_ = &eng::CreateObject("FollowRoot").transform();
      target_->SetPosition({-20, 1, 0});
      arrow_ = &arrow;
    });
    // The builder sets the fields after AddComponent, so a frame runs with them in place before a
    // test sees the arrow.
    engine_.Frame();
    return *arrow_;
  }
  static bool Shown(const DismountArrow& a) { return a.graphicsHolder->activeSelf(); }
  static float RootAngle(const DismountArrow& a) { return eng::Z(a.root->transform().rotation()); }
  static float Now() { return static_cast<float>(eng::Time::time()); }

  eng::Engine engine_;
  DismountArrow* arrow_ = nullptr;
  eng::Transform* target_ = nullptr;
};

TEST_F(Arrow, StartsHiddenAtTheMinimumAngle) {
  DismountArrow& a = Load(20, 80);
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(a.rotating);
  EXPECT_FLOAT_EQ(a.chosenAngle, 20);
  EXPECT_FLOAT_EQ(a.chosenProgress, 0);
  EXPECT_FLOAT_EQ(a.progressCounter(a.rawProgress), 0);
}

TEST_F(Arrow, SwingsAlongTheSineCurveAndFollowsTheVehicle) {
  DismountArrow& a = Load();
  a.StartRotate(*target_);
  EXPECT_TRUE(Shown(a));
  const float t0 = Now();
  // A quarter of the back-and-forth (pi/2 / 3 rad/s) brings it halfway, half brings it to the end.
  engine_.RunGameSeconds(std::acos(-1.0) / 6);
  float elapsed = Now() - t0;
  // 4.712389 is 3 pi / 2, where the sine is -1, so the swing begins at progress 0. The 3 is
  // progressSpeed: after pi / 6 s the phase has moved on by pi / 2, the sine is 0 and progress is
  // 0.5.
  EXPECT_NEAR(a.progress, (std::sin(4.712389f + 3 * elapsed) + 1) * 0.5f, 1e-3f);
  // Whole frames do not end exactly at pi / 6 s. One frame turns the phase by 0.05 rad, which is
  // about 0.025 of progress here, just inside the tolerance.
  EXPECT_NEAR(a.progress, 0.5f, 0.03f);
  EXPECT_NEAR(RootAngle(a), 90 * a.progress, 0.01f);
  EXPECT_NEAR(a.chosenAngle, RootAngle(a), 1e-3f);
  target_->SetPosition({-10, 2, 0});
  engine_.Frame();
  // The root sits at the target plus followPositionOffset: 2 + 1.5 = 3.5 in height.
  EXPECT_NEAR((a.root->transform().position() - eng::Vec3{-10, 3.5f, 0}).magnitude(), 0, 1e-4f);
}

TEST_F(Arrow, AReleaseBeforeTheThresholdTakesEffectWhenItHasPassed) {
  DismountArrow& a = Load();
  a.StartRotate(*target_);
  const float pressedAt = Now();
  engine_.RunFrames(5);  // 0.083 s
  a.SelectDirection();
  EXPECT_TRUE(a.releasedBeforeTimeThreshold);
  EXPECT_TRUE(a.rotating) << "too early: the arrow keeps swinging";

  float frozenAt = -1;
  // The loop is bounded, so an arrow that never freezes leaves frozenAt at -1 and fails the
  // assertion below instead of hanging the test.
  for (int i = 0; i < 60 && frozenAt < 0; ++i) {
    engine_.Frame();
    if (!a.rotating) frozenAt = Now();
  }
  ASSERT_GT(frozenAt, 0);
  EXPECT_GT(frozenAt - pressedAt, 0.2f);
  // The release may take effect no later than the first frame after 0.2 s; the last term absorbs
  // float rounding.
  EXPECT_LE(frozenAt - pressedAt, 0.2f + kFrame + 1e-4);
  EXPECT_TRUE(a.followTargetBeforeCollision);
  EXPECT_TRUE(Shown(a)) << "the frozen arrow stays in view";
  EXPECT_NEAR(a.chosenAngle, RootAngle(a), 1e-3f);
  EXPECT_FLOAT_EQ(a.chosenProgress, a.progress);

  // Frozen: the angle stays, the arrow rides along with the vehicle.
  const float chosen = a.chosenAngle;
  target_->SetPosition({5, 3, 0});
  engine_.RunFrames(20);
  EXPECT_FLOAT_EQ(a.chosenAngle, chosen);
  EXPECT_NEAR(RootAngle(a), chosen, 1e-3f);
  EXPECT_NEAR((a.root->transform().position() - eng::Vec3{5, 4.5f, 0}).magnitude(), 0, 1e-4f);
}

TEST_F(Arrow, AReleaseAfterTheThresholdFreezesAtOnce) {
  DismountArrow& a = Load();
  a.StartRotate(*target_);
  // 20 frames are 0.333 s, past the 0.2 s threshold, so the release has nothing to wait for.
  engine_.RunFrames(20);
  const float angle = RootAngle(a);
  a.SelectDirection();
  EXPECT_FALSE(a.rotating);
  EXPECT_FALSE(a.releasedBeforeTimeThreshold);
  EXPECT_NEAR(a.chosenAngle, angle, 1e-3f);
}

TEST_F(Arrow, AWheelBreakWithoutAPressThrowsAtProgress035) {
  struct Case {
    float minAngle, maxAngle, angle;
  };
  // The angle is minAngle + 0.35 * (maxAngle - minAngle): 0.35 * 90 = 31.5, 0.35 * -30 = -10.5,
  // which reads back as 349.5, and 20 + 0.35 * 60 = 41.
  const Case cases[] = {{0, 90, 31.5f}, {0, -30, 349.5f}, {20, 80, 41.f}};
  for (const Case& c : cases) {
    DismountArrow& a = Load(c.minAngle, c.maxAngle);
    // Load builds a new controller for each case, so the state set to gameplay by the case before
    // must not show here.
    ASSERT_EQ(GameController::instance->gameState(), GameState::before_gameplay);
    a.OnWheelsCollision();
    EXPECT_FLOAT_EQ(a.chosenProgress, 0.35f);
    EXPECT_NEAR(a.chosenAngle, c.angle, 1e-3f) << c.maxAngle;
    EXPECT_EQ(GameController::instance->gameState(), GameState::gameplay) << "the dismount ran";
    EXPECT_FALSE(Shown(a));
  }
}

TEST_F(Arrow, AWheelBreakWhileHeldThrowsAtTheCurrentAngleAndHidesTheArrow) {
  DismountArrow& a = Load();
  a.StartRotate(*target_);
  // 40 frames turn the phase by 2 rad, so progress is (1 - cos 2) / 2 = 0.71 and the angle about
  // 64 degrees, clear of the 31.5 used without a press.
  engine_.RunFrames(40);
  const float angle = RootAngle(a);
  ASSERT_GT(angle, 50.f);  // well away from the no-press angle
  a.OnWheelsCollision();
  EXPECT_NEAR(a.chosenAngle, angle, 1e-3f);
  EXPECT_FALSE(a.rotating);
  EXPECT_FALSE(a.followTargetBeforeCollision);
  EXPECT_FALSE(Shown(a));
  engine_.RunFrames(5);
  EXPECT_NEAR(RootAngle(a), angle, 1e-3f) << "a used arrow swings no more";
}

TEST_F(Arrow, AMaximumOfMinus30ReadsBackAs330) {
  DismountArrow& a = Load(0, -30);
  a.StartRotate(*target_);
  engine_.RunFrames(63);  // pi / 3 s: the far end of the swing
  ASSERT_GT(a.progress, 0.999f);
  a.SelectDirection();
  // The chosen angle is kept in [0, 360), so code comparing it must expect 330 and not -30.
  EXPECT_GE(a.chosenAngle, 0.f);
  EXPECT_LT(a.chosenAngle, 360.f);
  EXPECT_NEAR(a.chosenAngle, 330.f, 0.1f);
}

TEST_F(Arrow, ThePlayZoneOnlyPutsAwayASwingingArrow) {
  DismountArrow& a = Load();
  EXPECT_FALSE(a.EndRotateForcedCallback()) << "idle";

  a.StartRotate(*target_);
  engine_.RunFrames(3);
  EXPECT_TRUE(a.EndRotateForcedCallback());
  EXPECT_FALSE(a.rotating);
  EXPECT_FALSE(Shown(a));

  a.StartRotate(*target_);  // a second press in the same level
  engine_.RunFrames(20);
  a.SelectDirection();
  const float chosen = a.chosenAngle;
  EXPECT_FALSE(a.EndRotateForcedCallback()) << "frozen";
  EXPECT_TRUE(Shown(a));
  target_->SetPosition({8, 1, 0});
  engine_.Frame();
  EXPECT_NEAR(a.root->transform().position().x, 8, 1e-4f) << "still riding on the wreck";
  EXPECT_FLOAT_EQ(a.chosenAngle, chosen);
}

}  // namespace
