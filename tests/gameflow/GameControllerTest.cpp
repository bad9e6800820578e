// The game controller on level 0 with its real stickman and vehicle: physics settings, the
// dismount thrown from the arrow when the vehicle hits the barrier, and the end of the run.
#include <gtest/gtest.h>

#include <vector>

#include <cfloat>
#include <cmath>
#include <map>
#include <string>

#include "camera_fx/CameraFollow.h"
#include "camera_fx/EffectsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/Economy.h"
#include "game/RaceStatsManager.h"
#include "engine/ui/Text.h"
#include "levels/MapEditorManager.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "tests/levels/LevelScene.h"
#include "ui/InGameCanvas.h"
#include "vehicles/VehicleManager.h"
#include "tests/gameflow/MoneyCases.h"

namespace {

using sh::GameController;
using sh::GameState;
using sh::JointsFrequencyState;

class Controller : public leveltest::LevelScene {
 protected:
  sh::StickmanPhysicsController& Physics() { return *Player().PhysicsController(); }

  // Each limb's speed just before the dismount and its velocity just after it.
  struct Throw {
    std::map<std::string, eng::Vec3> before, after;
    std::map<std::string, float> springs;  // animation limbs' springs right after
    bool seen = false;
  };
  // Watches the first wheel break: one handler ahead of the arrow's (subscribed before the
  // level loads) and one behind it.
  void WatchFirstWheelBreak() {
    before_ = sh::VehicleController::wheelBroken().Subscribe([this](sh::VehicleController&, int) {
      if (!throw_.seen) throw_.before = LimbVelocities();
    });
  }
  void WatchAfterArrow() {
    after_ = sh::VehicleController::wheelBroken().Subscribe([this](sh::VehicleController&, int) {
      if (throw_.seen) return;
      throw_.seen = true;
      throw_.after = LimbVelocities();
      for (auto& limb : Player().AnimationController()->animationLimbs)
        if (limb) throw_.springs[limb->GetLimbName()] = limb->spring;
    });
  }
  void TearDown() override {
    sh::VehicleController::wheelBroken().Unsubscribe(before_);
    sh::VehicleController::wheelBroken().Unsubscribe(after_);
    LevelScene::TearDown();
  }
  std::map<std::string, eng::Vec3> LimbVelocities() {
    std::map<std::string, eng::Vec3> v;
    for (sh::StickmanPhysicsLimb* limb : Physics().GetPhysicsLimbs())
      if (limb && limb->rb) v[limb->GetLimbName()] = limb->rb->velocity();
    return v;
  }
  // Every hinge joint on the rider's limbs; the ragdoll's own are one per limb but the pelvis.
  int HingeJointsOnRider() {
    return static_cast<int>(Player().gameObject().GetComponentsInChildren<eng::HingeJoint>(true).size());
  }
  void ExpectWeakJoints(const std::map<std::string, float>& springs) {
    ASSERT_FALSE(springs.empty());
    for (const auto& [name, spring] : springs)
      EXPECT_FLOAT_EQ(spring, Physics().GetJointFrequency("weak_4_joint", name).spring) << name;
  }
  void ExpectWheelsGone() {
    for (const auto& w : Vehicle().wheels) EXPECT_TRUE(w.detached);
    EXPECT_FALSE(Vehicle().useSound);
  }
  static void ExpectLevelSlowmotion() {
    const sh::SlowmotionParams& p = sh::SlowmotionManager::instance().savedParams;
    EXPECT_FLOAT_EQ(p.targetTimeScaleValue, 0.1f);
    EXPECT_FLOAT_EQ(p.transitionInDuration, 0.2f);
    EXPECT_FLOAT_EQ(p.targetTimeScaleDuration, 2.f);
    EXPECT_FLOAT_EQ(p.transitionOutDuration, 0.4f);
    EXPECT_NE(sh::SlowmotionManager::instance().state, sh::SlowmotionState::none);
  }
  static int CrashSounds() {
    int n = 0;
    for (const auto& s : sh::EffectsManager::instance().playedSounds())
      if ((s.name == "crash" || s.name == "crash-1") && s.settings.volume == 0.25f && s.settings.pitch >= 0.5f &&
          s.settings.pitch <= 1.5f)
        ++n;
    return n;
  }

  Throw throw_;
  eng::SubscriptionId before_ = 0, after_ = 0;
};

TEST_F(Controller, TheFirstFrameAppliesTheGamesPhysicsSettings) {
  // A level component that sets its own counts on creation is overruled on the first frame.
  eng::Physics::SetDefaultSolverIterations(20);
  eng::Physics::SetDefaultSolverVelocityIterations(10);
  eng::Physics::SetBounceThreshold(7);
  LoadLevel0();
  EXPECT_EQ(eng::Physics::defaultSolverIterations(), 8);
  EXPECT_EQ(eng::Physics::defaultSolverVelocityIterations(), 2);
  EXPECT_FLOAT_EQ(eng::Physics::bounceThreshold(), 2);
  EXPECT_FLOAT_EQ(eng::Physics::defaultContactOffset(), 0.01f);
  EXPECT_EQ(sh::GamePhysicsSettings{}.defaultSolverIterations, 10) << "a fresh record keeps 10";
  EXPECT_EQ(Game().gameState(), GameState::before_gameplay);
}

TEST_F(Controller, ADismountBeforeTheGasStartsTheRunAndFreesTheRider) {
  LoadLevel0();
  engine_->RunGameSeconds(1.1);  // past the start-up silence, the rider settled on the seat
  ASSERT_EQ(Game().gameState(), GameState::before_gameplay);
  const int jointsSeated = HingeJointsOnRider();
  eng::LogCapture log;

  Arrow().OnWheelsCollision();  // a wheel broke before the gas was ever pressed

  EXPECT_EQ(Game().gameState(), GameState::gameplay);
  std::map<std::string, float> springs;
  for (auto& limb : Player().AnimationController()->animationLimbs)
    if (limb) springs[limb->GetLimbName()] = limb->spring;
  ExpectWeakJoints(springs);
  ExpectWheelsGone();
  ExpectLevelSlowmotion();
  EXPECT_EQ(CrashSounds(), 1);
  EXPECT_TRUE(log.Has("use nitro 0"));
  EXPECT_TRUE(sh::InGameCanvas::instance->fadedOnEnterPlayZone);
  ASSERT_NE(sh::CameraFollow::instance, nullptr);
  EXPECT_EQ(sh::CameraFollow::instance->target(), Player().GetSkeletonLimb("spine1"));

  engine_->Frame();  // the rider's seat joints go at the end of the frame
  EXPECT_LT(HingeJointsOnRider(), jointsSeated);
  EXPECT_EQ(HingeJointsOnRider(), static_cast<int>(Physics().GetPhysicsLimbs().size()) - 1);
}

TEST_F(Controller, TheBarrierThrowsEveryLimbAtTheNoPressAngleWith85PercentOfItsSpeedBeforeTheImpact) {
  WatchFirstWheelBreak();
  LoadLevel0();
  WatchAfterArrow();
  engine_->RunGameSeconds(1.1);
  eng::LogCapture log;
  ASSERT_TRUE(DriveUntilWheelBreaks());  // the gas held, the dismount button never pressed
  ASSERT_TRUE(throw_.seen);

  EXPECT_EQ(Game().gameState(), GameState::gameplay);
  EXPECT_FALSE(Arrow().graphicsHolder->activeSelf());
  EXPECT_NEAR(Arrow().chosenAngle, 31.5f, 1e-3f);
  const eng::Vec3 dir{std::cos(31.5f * eng::kDeg2Rad), std::sin(31.5f * eng::kDeg2Rad), 0};
  ASSERT_EQ(throw_.after.size(), 14u);
  int moving = 0;
  float thrown = 0;
  for (const auto& [name, after] : throw_.after) {
    const float speedBefore = throw_.before.at(name).magnitude();
    // The pins stop the rider with the vehicle in the impact step; the throw keeps 85 % of the
    // speed the limb had before that step, never less than 85 % of what it has left.
    EXPECT_GE(after.magnitude(), 0.85f * speedBefore - 1e-3f) << name;
    thrown += after.magnitude() / 14.f;
    if (speedBefore < 1) continue;
    ++moving;
    EXPECT_NEAR(eng::Vec3::Dot(after.normalized(), dir), 1.f, 1e-4f) << name;
  }
  EXPECT_EQ(moving, 14) << "every limb rode the vehicle into the barrier";
  EXPECT_GT(thrown, 0.85f * 20.f) << "the throw starts from the riding speed (above 20 m/s at the barrier)";
  ExpectWeakJoints(throw_.springs);
  ExpectWheelsGone();
  ExpectLevelSlowmotion();
  EXPECT_EQ(CrashSounds(), 1);
  EXPECT_EQ(log.Count("use nitro 0"), 1);
  eng::Input::ScriptKey(eng::Input::KeyCode::Space, false);
}

TEST_F(Controller, ADismountInTheMenuSlowsTimeForGoodAndNeverPaysOut) {
  LoadLevel0();
  Game().isInMenu = true;
  sh::Economy::instance().SetMoney(100);
  engine_->RunGameSeconds(1.1);
  Game().DismountInput(90, 0);
  const sh::SlowmotionParams& p = sh::SlowmotionManager::instance().savedParams;
  EXPECT_FLOAT_EQ(p.targetTimeScaleValue, 0.02f);
  EXPECT_FLOAT_EQ(p.transitionInDuration, 0.2f);
  EXPECT_EQ(p.targetTimeScaleDuration, FLT_MAX);
  EXPECT_FLOAT_EQ(p.transitionOutDuration, 0.8f);

  sh::StickmanPhysicsAnimation& bridge = *Player().PhysicsAnimation();
  bridge.airTime = 5;
  bridge.maxXPos = 120;
  Game().EndGame();
  EXPECT_EQ(Game().gameState(), GameState::gameplay);
  EXPECT_EQ(Game().finishedRuns(), 0);
  EXPECT_EQ(sh::Economy::instance().money(), 100);
}

TEST_F(Controller, EndGamePaysTheRunAndTheGoalIntoTheAccount) {
  struct Case {
    float airTime, x, y;
    int fractures;
    int earned;
    sh::GoalProgress goal;
  };
  // The barrier stands at the origin; the goal asks for more than 100 m and pays 250.
  std::vector<Case> cases;
  for (const auto& m : moneytest::kMoneyCases) {
    const bool done = moneytest::CompletesLevel0Goal(m);
    cases.push_back({m.airTime, m.distance, m.height, m.fractures, m.money + (done ? 250 : 0),
                     done ? sh::GoalProgress::completed : sh::GoalProgress::failed});
  }
  cases.push_back({0, -80, 0.5f, 0, 0, sh::GoalProgress::failed});
  sh::Economy::instance().SetMoney(1000);
  int balance = 1000;
  for (const Case& c : cases) {
    LoadLevel0();
    ASSERT_NEAR(Game().mapManager->ramp->rampBarrier->transform().position().magnitude(), 0, 1e-5f);
    Game().SetGameState(GameState::gameplay);
    auto* stats = sh::RaceStatsManager::instance.get();
    stats->currentRaceStats.fracturesCount = c.fractures;
    sh::StickmanPhysicsAnimation& bridge = *Player().PhysicsAnimation();
    bridge.airTime = c.airTime;
    bridge.maxXPos = c.x;
    bridge.maxYPos = c.y;
    Game().EndGame();
    balance += c.earned;
    EXPECT_EQ(Game().gameState(), GameState::after_gameplay);
    EXPECT_EQ(stats->currentRaceStats.totalMoneyEarned, c.earned) << c.x;
    ASSERT_TRUE(stats->currentRaceStats.goal.has_value());
    EXPECT_EQ(stats->currentRaceStats.goal->progress, c.goal);
    EXPECT_EQ(sh::Economy::instance().money(), balance);
    EXPECT_EQ(eng::Preferences::GetInt("money", -1), balance);
    EXPECT_EQ(sh::InGameCanvas::instance->moneyText->text, std::to_string(balance) + " $");
    EXPECT_EQ(Game().finishedRuns(), 1);
  }
}

}  // namespace
