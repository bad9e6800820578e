// Secondary stickmen: the pyramid units freeze one frame after the start and wake all at once when
// a thrown stickman hits them; the pyramid level's solver and self-ignoring limbs; the crash
// follow; the upright keeper.
#include <cmath>

#include "engine/physics/Physics.h"
#include "levels/Level19Controller.h"
#include "levels/PyramidLevelController.h"
#include "stickman/ActiveRagdoll.h"
#include "stickman/CrashController.h"
#include "stickman/StickmanPyramidUnit.h"
#include "tests/objects/ObjectScene.h"
#include "vehicles/VehicleController.h"

using namespace objects_test;

namespace {

int KinematicLimbs(sh::StickmanPlayer& p) {
  int n = 0;
  for (auto* l : p.PhysicsController()->GetPhysicsLimbs()) n += l->rb->isKinematic() ? 1 : 0;
  return n;
}

int SleepingLimbs(sh::StickmanPlayer& p) {
  int n = 0;
  for (auto* l : p.PhysicsController()->GetPhysicsLimbs()) n += l->rb->IsSleeping() ? 1 : 0;
  return n;
}

class PyramidTest : public ObjectScene {};

}  // namespace

TEST_F(PyramidTest, UnitSettlesOneFrameThenHoldsItsPoseInTheAir) {
  Ground();
  sh::StickmanPyramidUnit& unit = content::objects::BuildPyramidStickman({0, 2, 0});
  sh::StickmanPlayer& p = *unit.player;
  engine.Frame();  // first frame: the unit starts and falls under physics for this frame
  EXPECT_EQ(KinematicLimbs(p), 0);
  engine.Frame();
  EXPECT_EQ(KinematicLimbs(p), 14) << unit.frozen();
  engine.Frame();
  EXPECT_EQ(KinematicLimbs(p), 14) << unit.frozen();
  EXPECT_EQ(SleepingLimbs(p), 14) << "a frozen unit costs the physics step nothing";
  EXPECT_TRUE(p.PhysicsAnimation()->poseHeld());
  const eng::Vec3 head = Limb(p, "head").transform().position();
  RunSeconds(2);
  EXPECT_NEAR(Limb(p, "head").transform().position().y, head.y, 1e-4f);
  EXPECT_GT(Limb(p, "head").transform().position().y, 3.f);  // still standing two metres up
}

TEST_F(PyramidTest, ThrownStickmanWakesEveryLimbOfTheUnitItHitsAtOnce) {
  Ground();
  sh::PyramidLevelController& pyramid = content::objects::BuildStickmanPyramid({6, 0, 0}, {});
  ASSERT_EQ(pyramid.targets.size(), 10u);
  RunSeconds(0.2);
  for (auto& t : pyramid.targets) ASSERT_EQ(KinematicLimbs(*t), 14);
  // The player flies in from the left at shoulder height of the bottom row.
  ThrowPlayer({-2, 1.2f, 0}, {14, 1, 0});
  bool allOrNone = true;
  const bool woke = RunUntil(
      [&] {
        for (auto& t : pyramid.targets) {
          const int k = KinematicLimbs(*t);
          allOrNone = allOrNone && (k == 0 || k == 14);
        }
        return KinematicLimbs(*pyramid.targets.front()) == 0;
      },
      2);
  EXPECT_TRUE(woke);
  EXPECT_TRUE(allOrNone) << "a unit was woken limb by limb";
  EXPECT_FALSE(pyramid.targets.front()->PhysicsAnimation()->poseHeld()) << "a woken unit drives its joints again";
  RunSeconds(0.3);
  Screenshot("pyramid", {5, 2.5f, 0}, 4);
  // The woken bottom unit falls as a ragdoll: its head drops.
  RunSeconds(1.7);
  EXPECT_LT(Limb(*pyramid.targets.front(), "head").transform().position().y, 1.f);
}

TEST_F(PyramidTest, PyramidControllerSetsTheSolverAndIgnoresOnlyEachStickmansOwnLimbs) {
  sh::PyramidLevelController& pyramid = content::objects::BuildStickmanPyramid({0, 0, 0}, {2, 0.75f, 1.75f, {}});
  ASSERT_EQ(pyramid.targets.size(), 3u);
  EXPECT_EQ(eng::Physics::defaultSolverIterations(), 20);
  EXPECT_EQ(eng::Physics::defaultSolverVelocityIterations(), 10);
  auto collider = [&](int target, const char* limb) {
    return Limb(*pyramid.targets[static_cast<size_t>(target)], limb).gameObject().GetComponent<eng::Collider>();
  };
  for (const char* other : {"spine0", "rleg3", "larm2", "spine2"})
    EXPECT_TRUE(eng::Physics::GetIgnoreCollision(*collider(0, "head"), *collider(0, other))) << other;
  EXPECT_FALSE(eng::Physics::GetIgnoreCollision(*collider(0, "head"), *collider(1, "head")));
  EXPECT_FALSE(eng::Physics::GetIgnoreCollision(*collider(0, "rleg3"), *collider(2, "spine0")));
}

TEST_F(PyramidTest, CrashFollowFramesSpineAndSlowsTimeEveryCall) {
  Ground();
  sh::StickmanPlayer& p = ThrowPlayer({0, 3, 0}, {});
  auto& crash = eng::CreateObject("Crash").AddComponent<sh::CrashController>();
  crash.followStickman = &p;
  crash.DoCrashFollow();
  EXPECT_TRUE(crash.crashFollowed);
  EXPECT_EQ(camera->target(), p.GetSkeletonLimb("spine1"));
  EXPECT_FALSE(camera->TempFollowStopped());
  EXPECT_EQ(camera->currentRunningSettings.targetCamSize, 5.f);
  EXPECT_EQ(sh::SlowmotionManager::instance().state, sh::SlowmotionState::transitionIn);
  EXPECT_FLOAT_EQ(sh::SlowmotionManager::instance().savedParams.targetTimeScaleDuration, 2.f);
  RunSeconds(0.1);
  EXPECT_LT(eng::Time::timeScale(), 1.f);
  // A second call asks again (the running slow motion refuses it) and stays followed.
  crash.DoCrashFollow();
  EXPECT_TRUE(crash.crashFollowed);
  EXPECT_EQ(camera->target(), p.GetSkeletonLimb("spine1"));
  // Without a stickman the call still slows time and writes why the camera did not move.
  auto& lonely = eng::CreateObject("Lonely").AddComponent<sh::CrashController>();
  lonely.DoCrashFollow();
  EXPECT_TRUE(lonely.crashFollowed);
}

TEST_F(PyramidTest, UprightKeeperStandsABodyUpWherevertItIs) {
  // The same tilted plank near the origin and far out in the level ends up standing the same way.
  for (float x : {0.f, 200.f}) {
    auto& o = eng::CreateObject("Plank");
    o.transform().SetPosition({x, 3, 0});
    o.transform().SetRotation(eng::Rz(60));
    auto& rb = o.AddComponent<eng::Rigidbody>();
    rb.SetUseGravity(false);
    auto& box = o.AddComponent<eng::BoxCollider>();
    box.SetSize({0.3f, 1.5f, 1});
    auto& keeper = o.AddComponent<sh::ActiveRagdoll>();
    keeper.angle = 0;
    keeper.additionalUpwardForce = 0;
    EXPECT_FLOAT_EQ(rb.maxAngularVelocity(), 40.f);
    rb.SetAngularDrag(4);
    RunSeconds(3);
    const float up = eng::Z(rb.rotation());
    EXPECT_TRUE(up < 8.f || up > 352.f) << "at x = " << x << " the plank stands at " << up;
    EXPECT_NEAR(rb.position().x, x, 0.5f);
    eng::Destroy(&o);
    engine.Frame();
  }
}

TEST_F(PyramidTest, OncomingVehicleStartsAtFullThrottleWithThePlayersFirstInputOnce) {
  auto& own = eng::CreateObject("PlayerVehicle").AddComponent<sh::VehicleController>();
  auto& other = eng::CreateObject("OncomingVehicle").AddComponent<sh::VehicleController>();
  gc->vehicleController = &own;
  auto& level = eng::CreateObject("Level19Controller").AddComponent<sh::Level19Controller>();
  level.targetVehicle = &other;
  RunSeconds(0.5);
  EXPECT_EQ(other.inputMotor, 0.f);
  EXPECT_FALSE(level.vehicleInputChanged);
  own.VehicleInput({0.f});  // a zero input is no start
  engine.Frame();
  EXPECT_FALSE(level.vehicleInputChanged);
  own.VehicleInput({1.f});
  engine.Frame();
  EXPECT_EQ(other.inputMotor, 1.f);
  EXPECT_TRUE(level.vehicleInputChanged);
  // Once: a later change of the oncoming vehicle's throttle is left alone.
  other.VehicleInput({0.f});
  RunSeconds(0.2);
  EXPECT_EQ(other.inputMotor, 0.f);
}
