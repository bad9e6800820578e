// Spawning compositions: next vehicle, preview mode, nitro, and freeing the driver.
#include <gtest/gtest.h>

#include <string>

#include "content/vehicles/VehicleSeats.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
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
