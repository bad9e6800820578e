// The five vehicles with their riders, driven on a flat run-up into a wall, the way a player
// sees a run: fast enough at the wall, one wheel-break notice, riders on until freed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "camera_fx/EffectsManager.h"
#include "content/vehicles/VehiclePrefabs.h"
#include "content/vehicles/VehicleSeats.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Time.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"
#include "tests/vehicles/VehicleTestSupport.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRider.h"

using namespace eng;
using sh::VehicleController;
using sh::VehicleManager;
using sh::VehicleRider;

namespace {

// About the flat run-up of a level before its ramp.
constexpr float kWallX = 75;

VehicleManager& MakeManager(int vehicleId) {
  Preferences::SetInt("composition-id", vehicleId);
  GameObject& o = CreateObject("VehicleManager");
  o.transform().SetPosition({0, 0.05f, 0});
  auto& m = o.AddComponent<VehicleManager>();
  m.presets = content::vehicles::VehiclePresets();
  m.stickmanPlayerTemplate = content::vehicles::RiderPrefab();
  return m;
}

std::vector<VehicleRider*> Riders() { return FindObjectsOfType<VehicleRider>(); }

// Hinge joints on the rider's limbs other than the ragdoll's own.
int ConnectionJoints(VehicleRider& rider) {
  int n = 0;
  for (sh::StickmanPhysicsLimb* limb : rider.stickman->PhysicsController()->GetPhysicsLimbs())
    for (HingeJoint* j : limb->gameObject().GetComponents<HingeJoint>())
      if (j != limb->hj.get() && !j->destroying()) ++n;
  return n;
}

Vec3 Head(VehicleRider& rider) { return rider.stickman->GetSkeletonLimb("head")->position(); }

// How far each rider's head drifted from where it sat, in the vehicle's frame: a rider who slumps,
// slides or falls off shows here.
struct SeatWatch {
  std::vector<Ref<VehicleRider>> riders;
  std::vector<Vec3> seat;
  float worst = 0;
  void Begin(VehicleController& v) {
    for (VehicleRider* r : Riders()) {
      riders.emplace_back(r);
      seat.push_back(v.transform().InverseTransformPoint(Head(*r)));
    }
  }
  void Check(VehicleController& v) {
    for (size_t i = 0; i < riders.size(); ++i)
      if (riders[i]) worst = std::max(worst, Vec3::Distance(v.transform().InverseTransformPoint(Head(*riders[i])), seat[i]));
  }
};

class EveryVehicle : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(EveryVehicle, ReachesTheWallFastBreaksAWheelOnceAndKeepsItsRidersUntilFreed) {
  vehicles_test::TestEngine env;
  vehicles_test::BuildRunUp(kWallX);
  VehicleManager& manager = MakeManager(GetParam());
  Engine::Get().Frame();
  Ref<VehicleController> vehicle = manager.currentVehicle;
  ASSERT_TRUE(vehicle);
  auto* body = vehicle->GetComponent<Rigidbody>();
  const size_t riderCount = Riders().size();
  ASSERT_GE(riderCount, 1u);

  // What the game controller does with the notice: free the driver, strip the wheels.
  int notices = 0;
  float speedAtImpact = 0;
  float limbSpeed = 0, meanLimbSpeed = 0;
  auto id = VehicleController::wheelBroken().Subscribe([&](VehicleController& v, int) {
    ++notices;
    if (manager.playerRider) {
      auto limbs = manager.playerRider->stickman->PhysicsController()->GetPhysicsLimbs();
      for (sh::StickmanPhysicsLimb* limb : limbs) {
        limbSpeed = std::max(limbSpeed, limb->rb->velocity().magnitude());
        meanLimbSpeed += limb->rb->velocity().magnitude() / static_cast<float>(limbs.size());
      }
    }
    manager.ClearPlayerRiderJoints();
    v.DetachAllWheels();
  });

  SeatWatch watch;
  bool watching = false;
  double brokeAt = -1;
  while (Time::time() < 25 && (brokeAt < 0 || Time::time() < brokeAt + 1)) {
    vehicle->VehicleInput({1});
    if (notices == 0) speedAtImpact = std::max(speedAtImpact, body->velocity().magnitude());
    Engine::Get().Frame();
    if (!watching && Time::time() > 0.5) {
      watch.Begin(*vehicle);
      watching = true;
    }
    if (notices == 0 && watching && vehicle->transform().position().x < kWallX - 4) watch.Check(*vehicle);
    if (notices > 0 && brokeAt < 0) brokeAt = Time::time();
  }
  VehicleController::wheelBroken().Unsubscribe(id);
  std::printf("[ %s ] %.1f m/s at the wall, driver's limbs %.1f m/s (fastest %.1f) at the break, riders moved at most %.2f m\n",
              vehicle->gameObject().name().c_str(), speedAtImpact, meanLimbSpeed, limbSpeed, watch.worst);

  EXPECT_EQ(notices, 1) << "one wheel-break notice per run";
  EXPECT_GT(speedAtImpact, 30.f) << "fast enough for the wall to break a wheel";
  EXPECT_GT(vehicle->transform().position().x, kWallX - 6) << "it broke at the wall, not on the way";
  EXPECT_LT(watch.worst, 0.3f) << "riders sit still on their seats until the impact";
  for (const auto& w : vehicle->wheels) {
    EXPECT_TRUE(w.detached);
    ASSERT_TRUE(w.wheelCollision);
    EXPECT_NE(w.wheelCollision->GetComponent<Rigidbody>(), nullptr) << "the wheel flies free";
    EXPECT_EQ(w.wheelCollision->transform().parent(), nullptr);
  }
  EXPECT_GE(sh::EffectsManager::instance().summonCount(typeid(sh::GearParticle)), 1);

  // The driver is free; a passenger keeps its seat joints.
  for (VehicleRider* r : Riders()) {
    if (r == manager.playerRider.get())
      EXPECT_EQ(ConnectionJoints(*r), 0);
    else
      EXPECT_GT(ConnectionJoints(*r), 0);
  }
}

TEST_P(EveryVehicle, StaysPutWithoutThrottle) {
  vehicles_test::TestEngine env;
  vehicles_test::BuildRunUp(kWallX);
  VehicleManager& manager = MakeManager(GetParam());
  int notices = 0;
  auto id = VehicleController::wheelBroken().Subscribe([&](VehicleController&, int) { ++notices; });
  Engine::Get().Frame();
  Ref<VehicleController> vehicle = manager.currentVehicle;
  ASSERT_TRUE(vehicle);
  Engine::Get().RunGameSeconds(0.5);
  const float x0 = vehicle->transform().position().x;
  SeatWatch watch;
  watch.Begin(*vehicle);
  for (int i = 0; i < 180; ++i) {
    vehicle->VehicleInput({0});
    Engine::Get().Frame();
    watch.Check(*vehicle);
  }
  VehicleController::wheelBroken().Unsubscribe(id);
  EXPECT_NEAR(vehicle->transform().position().x, x0, 0.1f);
  EXPECT_EQ(notices, 0);
  EXPECT_LT(watch.worst, 0.3f) << "riders sit still";
  EXPECT_FALSE(vehicle->inputWasApplied);
}

// Seated limbs come out of their placing across the half turn on several vehicles (the kart's
// thighs and knees, the motorbike's elbows): they must settle inside their limits the short way,
// near the seat's pose, the thighs neither pressed into their limit nor folded through the trunk.
TEST_P(EveryVehicle, SeatedRidersSettleInsideTheirLimitsNearTheSeatPose) {
  vehicles_test::TestEngine env;
  vehicles_test::BuildRunUp(kWallX);
  VehicleManager& manager = MakeManager(GetParam());
  Engine::Get().Frame();
  ASSERT_TRUE(manager.currentVehicle);
  Engine::Get().RunGameSeconds(0.5);
  for (VehicleRider* r : Riders()) {
    for (sh::StickmanPhysicsLimb* limb : r->stickman->PhysicsController()->GetPhysicsLimbs()) {
      HingeJoint* j = limb->hj.get();
      if (!j || !j->useLimits()) continue;
      SCOPED_TRACE(r->gameObject().name() + " " + limb->limbName);
      const JointLimits l = j->limits();
      EXPECT_GE(j->angle(), l.min - 3) << "limits [" << l.min << ", " << l.max << "]";
      EXPECT_LE(j->angle(), l.max + 3) << "limits [" << l.min << ", " << l.max << "]";
      const float target = j->spring().targetPosition;
      EXPECT_GE(target, l.min - 1) << "the seat pose itself lies inside the limits";
      EXPECT_LE(target, l.max + 1);
      if (limb->limbName.find("leg") != std::string::npos || limb->limbName.find("spine") != std::string::npos) {
        EXPECT_LT(std::fabs(mathf::DeltaAngle(j->angle(), target)), 25.f) << "held near the pose (target " << target << ")";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, EveryVehicle, ::testing::Range(0, content::vehicles::kVehicleCount),
                         [](const auto& info) { return content::vehicles::VehiclePrefab(info.param).name; });
