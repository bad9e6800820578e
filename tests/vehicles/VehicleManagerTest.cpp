// Spawning compositions: next vehicle, preview mode, nitro, and freeing the driver.
#include <gtest/gtest.h>

#include <string>

#include "content/vehicles/VehicleSeats.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "stickman/StickmanPhysicsAnimation.h"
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

struct Level {
  vehicles_test::TestEngine env;
  VehicleManager* manager = nullptr;
  int cameraTargets = 0, spawnedVehicles = 0, drivers = 0, shopLoads = 0;

  explicit Level(int compositionId, int useNitro = 0) {
    vehicles_test::BuildRunUp(0);
    Preferences::SetInt("composition-id", compositionId);
    Preferences::SetInt("use-nitro", useNitro);
    GameObject& spawn = CreateObject("Spawn");
    spawn.transform().SetPosition({3, 0.05f, 0});
    GameObject& o = CreateObject("VehicleManager");
    manager = &o.AddComponent<VehicleManager>();
    manager->presets = content::vehicles::VehiclePresets();
    manager->stickmanPlayerTemplate = content::vehicles::RiderPrefab();
    Ref<GameObject> spawnRef = &spawn;
    manager->vehicleSpawnPosition = [spawnRef] { return spawnRef->transform().position(); };
    manager->onCameraTarget += [this](GameObject&) { ++cameraTargets; };
    manager->onVehicleSpawned += [this](VehicleController&) { ++spawnedVehicles; };
    manager->onDriverSpawned += [this](sh::StickmanPlayer&) { ++drivers; };
    manager->onBeforeFirstSpawn += [this] { ++shopLoads; };
    Engine::Get().Frame();
  }
  std::string vehicleName() const { return manager->currentVehicle ? manager->currentVehicle->gameObject().name() : ""; }
};

int OwnJoints(VehicleRider& rider, int* connections) {
  int own = 0;
  *connections = 0;
  for (sh::StickmanPhysicsLimb* limb : rider.stickman->PhysicsController()->GetPhysicsLimbs())
    for (HingeJoint* j : limb->gameObject().GetComponents<HingeJoint>()) {
      if (j == limb->hj.get())
        ++own;
      else
        ++*connections;
    }
  return own;
}

}  // namespace

TEST(VehicleManager, SpawnsTheSavedVehicleAtTheSpawnPointWithItsRiders) {
  Level level(1);
  EXPECT_EQ(level.shopLoads, 1);
  EXPECT_EQ(level.vehicleName(), "ShoppingCart");
  EXPECT_NEAR(level.manager->currentVehicle->transform().position().x, 3, 0.05f);
  EXPECT_EQ(level.spawnedVehicles, 1);
  EXPECT_EQ(level.cameraTargets, 1);
  EXPECT_EQ(level.drivers, 1);
  EXPECT_EQ(level.manager->currentCompositionObjects.size(), 3u) << "cart, driver and passenger";
  ASSERT_TRUE(level.manager->playerRider);
  EXPECT_EQ(level.manager->playerRider->target.get(), level.manager->currentVehicle.get());
}

TEST(VehicleManager, NextVehicleWrapsToTheFirstAndIsSaved) {
  Level level(3);
  level.manager->SpawnNewVehicleComposition();
  EXPECT_EQ(level.vehicleName(), "MonsterTruck");
  EXPECT_EQ(Preferences::GetInt("composition-id", -1), 4);
  Engine::Get().Frame();
  level.manager->SpawnNewVehicleComposition();
  EXPECT_EQ(level.manager->currentVehicleCompositionID, 0);
  EXPECT_EQ(Preferences::GetInt("composition-id", -1), 0);
  EXPECT_EQ(level.vehicleName(), "Bicycle");
  Engine::Get().Frame();
  // The previous composition is gone: one vehicle, one rider.
  EXPECT_EQ(FindObjectsOfType<VehicleController>().size(), 1u);
  EXPECT_EQ(FindObjectsOfType<VehicleRider>().size(), 1u);
  Preferences::Detach();
  EXPECT_EQ(Preferences::GetInt("composition-id", -1), 0) << "saved to disk";
}

TEST(VehicleManager, PreviewModeLeavesTheCameraAlone) {
  Level level(0);
  ASSERT_EQ(level.cameraTargets, 1);
  level.manager->SpawnCurrentVehicleComposition(2, true);
  EXPECT_EQ(level.vehicleName(), "Motorbike");
  EXPECT_EQ(level.cameraTargets, 1);
  EXPECT_EQ(level.spawnedVehicles, 2);
  level.manager->SpawnCurrentVehicleComposition(std::string("GoKart"), false);
  EXPECT_EQ(level.cameraTargets, 2);
}

TEST(VehicleManager, UseNitroShowsTheFlameAndArmsTheBoost) {
  for (int useNitro : {0, 1}) {
    SCOPED_TRACE(useNitro);
    Level level(2, useNitro);
    VehicleController& v = *level.manager->currentVehicle;
    ASSERT_TRUE(v.nitroParticle);
    EXPECT_EQ(v.nitroUsed, useNitro == 1);
    EXPECT_EQ(v.nitroParticle->gameObject().activeSelf(), useNitro == 1);
  }
}

TEST(VehicleManager, FreeingTheDriverKeepsItsRagdollAndThePassengersSeat) {
  Level level(4);
  auto riders = FindObjectsOfType<VehicleRider>();
  ASSERT_EQ(riders.size(), 2u);
  VehicleRider* driver = level.manager->playerRider.get();
  VehicleRider* passenger = riders[0] == driver ? riders[1] : riders[0];
  int driverPins = 0, passengerPins = 0;
  const int driverOwn = OwnJoints(*driver, &driverPins);
  OwnJoints(*passenger, &passengerPins);
  EXPECT_EQ(driverOwn, 13) << "every limb but the pelvis hangs on its own joint";
  EXPECT_GT(driverPins, 0);
  EXPECT_GT(passengerPins, 0);

  // Freed in the middle of a frame and thrown at once (the dismount): the pins hold it back no
  // more, already in this frame's physics step.
  level.manager->ClearPlayerRiderJoints();
  sh::StickmanPhysicsController* pc = driver->stickman->PhysicsController();
  pc->ApplyRbFuncToAllLimbs([](Rigidbody& rb) { rb.SetVelocity({0, 10, 0}); });
  Engine::Get().Frame(0.02);
  EXPECT_GT(pc->GetLimb("spine0")->rb->velocity().y, 8.f);
  int after = 0, passengerAfter = 0;
  EXPECT_EQ(OwnJoints(*driver, &after), driverOwn);
  EXPECT_EQ(after, 0);
  OwnJoints(*passenger, &passengerAfter);
  EXPECT_EQ(passengerAfter, passengerPins);
}

TEST(VehicleManager, UnknownNamesSpawnNothingAndSayWhy) {
  Level level(0);
  LogCapture log;
  level.manager->SpawnVehicleComposition("Bicycle", "no-such-composition", false);
  EXPECT_FALSE(level.manager->currentVehicle);
  EXPECT_TRUE(log.Contains("no vehicle composition"));
  EXPECT_EQ(level.manager->GetPreset("Unicycle"), nullptr);
  EXPECT_EQ(level.manager->GetComposition("Bicycle", "default")->units.size(), 1u);
}

TEST(VehicleManager, ASavedIdOutsideTheListRidesTheFirstVehicleAndSaysSoOnce) {
  for (int saved : {-1, 5, 1000}) {
    SCOPED_TRACE(saved);
    LogCapture log;
    Level level(saved);
    EXPECT_EQ(level.vehicleName(), "Bicycle");
    EXPECT_EQ(level.manager->currentVehicleCompositionID, 0);
    EXPECT_EQ(level.drivers, 1) << "a level with its stickman";
    EXPECT_EQ(log.Count("is not one of the 5 vehicles; using vehicle 0"), 1);
    EXPECT_EQ(Preferences::GetInt("composition-id", -1), 0) << "repaired, so that every reader agrees";
  }
}

namespace {
// Every limb of the rider moved by `by` at once, as a throw carries the body away.
void MoveBody(VehicleRider& rider, Vec3 by) {
  for (sh::StickmanPhysicsLimb* limb : rider.stickman->PhysicsController()->GetPhysicsLimbs())
    limb->transform().SetPosition(limb->transform().position() + by);
  Physics::SyncTransforms();  // the bodies follow at once, as where the game places limbs
}
bool AnyContactIgnored(VehicleRider& rider, GameObject& other) {
  for (Collider* a : rider.gameObject().GetComponentsInChildren<Collider>(true))
    for (Collider* b : other.GetComponentsInChildren<Collider>(true))
      if (a->hasShapes() && b->hasShapes() && Physics::GetIgnoreCollision(*a, *b)) return true;
  return false;
}
}  // namespace

// A seated rider overlaps its vehicle and its fellow rider in the side plane, so their contacts
// are off; once the freed driver has come away from them, it collides with them again.
TEST(VehicleManager, AFreedDriverCollidesWithTheVehicleAndThePassengerOnceApart) {
  Level level(4);
  auto riders = FindObjectsOfType<VehicleRider>();
  ASSERT_EQ(riders.size(), 2u);
  VehicleRider* driver = level.manager->playerRider.get();
  VehicleRider* passenger = riders[0] == driver ? riders[1] : riders[0];
  GameObject& truck = level.manager->currentVehicle->gameObject();
  ASSERT_TRUE(AnyContactIgnored(*driver, truck));
  ASSERT_TRUE(AnyContactIgnored(*driver, passenger->gameObject()));
  ASSERT_TRUE(AnyContactIgnored(*passenger, truck));
  const size_t pairs = driver->ignoredContactCount();
  ASSERT_GT(pairs, 0u);

  // Seated, nothing comes back, however long it sits.
  Engine::Get().RunGameSeconds(0.5);
  EXPECT_EQ(driver->ignoredContactCount(), pairs);

  // Freed but still in its seat's place: the overlapping pairs stay off.
  level.manager->ClearPlayerRiderJoints();
  Engine::Get().Frame(0.02);
  EXPECT_TRUE(AnyContactIgnored(*driver, truck));

  // Apart but coming back down onto the truck: it goes on through rather than being caught.
  MoveBody(*driver, {0, 2.5f, 0});
  driver->stickman->PhysicsController()->ApplyRbFuncToAllLimbs([](Rigidbody& rb) { rb.SetVelocity({0, -12, 0}); });
  Engine::Get().Frame(0.02);
  EXPECT_TRUE(AnyContactIgnored(*driver, truck));

  // Thrown clear and flying away: every pair is back on; the passenger, still seated, keeps its
  // own pairs off.
  MoveBody(*driver, {0, 10, 0});
  driver->stickman->PhysicsController()->ApplyRbFuncToAllLimbs([](Rigidbody& rb) { rb.SetVelocity({6, 8, 0}); });
  Engine::Get().Frame(0.02);
  EXPECT_EQ(driver->ignoredContactCount(), 0u);
  EXPECT_FALSE(AnyContactIgnored(*driver, truck));
  EXPECT_FALSE(AnyContactIgnored(*driver, passenger->gameObject()));
  EXPECT_TRUE(AnyContactIgnored(*passenger, truck));
}

// Seated, a rider is not in the air: no air time, and the seat's stiffness holds. Freed, both
// count from that moment.
TEST(VehicleManager, AirTimeAndAirborneStiffnessCountFromTheMomentTheRiderIsFreed) {
  Level level(0);
  VehicleRider* driver = level.manager->playerRider.get();
  sh::StickmanPhysicsAnimation* bridge = driver->stickman->PhysicsAnimation();
  sh::StickmanPhysicsController* pc = driver->stickman->PhysicsController();
  ASSERT_TRUE(bridge->isRiding());
  Engine::Get().RunGameSeconds(1.5);
  EXPECT_FLOAT_EQ(bridge->airTime, 0);
  EXPECT_EQ(pc->jointsFrequencyState(), sh::JointsFrequencyState::default_joint) << "the seat's stiffness";

  level.manager->ClearPlayerRiderJoints();
  EXPECT_FALSE(bridge->isRiding());
  EXPECT_NEAR(bridge->rideEndTime, Time::time(), 1e-6);
  MoveBody(*driver, {0, 30, 0});  // high above everything: a free fall
  Engine::Get().RunGameSeconds(0.7);
  EXPECT_NEAR(bridge->airTime, 0.7f, 0.05f);
  EXPECT_EQ(pc->jointsFrequencyState(), sh::JointsFrequencyState::strong_0_joint)
      << "half a second in the air, not the 2.2 s since the spawn";
}
