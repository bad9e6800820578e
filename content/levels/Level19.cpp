// Level 19, "Head on": a monster truck waits at the foot of the ramp and, the moment the player
// starts, reverses at full throttle down the run-up into the player.
#include <cmath>

#include "content/levels/LevelKit.h"
#include "content/levels/Props.h"
#include "content/vehicles/VehiclePrefabs.h"
#include "engine/core/Log.h"
#include "levels/Level19Controller.h"
#include "vehicles/VehicleController.h"

namespace content::levels {
namespace {
constexpr int kOncomingVehicle = 4;  // the monster truck
constexpr float kOncomingX = -27.f;
}  // namespace

void BuildLevel19(eng::Scene& scene) {
  LevelLayout layout;
  layout.fieldLength = 200.f;
  layout.scenery = styles::Desert();
  layout.cameraStates = {{{-40, 5, 0}, 14}};
  BuildLevelCore(scene, layout);
  // Behind the run-up's start a ditch, 8 m deep and closed by a wall: the truck, which keeps
  // reversing after the meeting, ends up in it instead of driving off the end of the world.
  const float runUpEnd = layout.spawnX - 60;  // where the level kit's ground begins
  BuildGround(runUpEnd - 40, runUpEnd, layout.scenery, -8.f);
  StaticBlock("DitchWall", {runUpEnd - 42, -2}, {4, 12}, layout.scenery.ground);
  const eng::Prefab prefab = content::vehicles::VehiclePrefab(kOncomingVehicle);
  if (!prefab) {
    eng::LogError("Level19: the oncoming vehicle's template is missing");
    return;
  }
  auto& truck = eng::Instantiate(prefab, {kOncomingX, 1.2f, 0});
  truck.SetName("OncomingVehicle");
  auto* vehicle = truck.GetComponent<sh::VehicleController>();
  if (!vehicle) {
    eng::LogError("Level19: the oncoming vehicle has no VehicleController");
    return;
  }
  // Full throttle in reverse: it drives toward the run-up's start.
  vehicle->maxMotorTorque = -std::fabs(vehicle->maxMotorTorque);
  auto& controller = eng::CreateObject("Level19Controller").AddComponent<sh::Level19Controller>();
  controller.targetVehicle = vehicle;
}

}  // namespace content::levels
