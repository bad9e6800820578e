/*
 * Turns a saved vehicle number into a live vehicle with seated riders, and keeps at most one such
 * composition alive. Spawning by id resolves to a preset name, then to that preset's first
 * composition, and ends in SpawnVehicleComposition, which clears the old objects, creates the
 * vehicle and then seats the riders one by one. The vehicle must exist first because each rider
 * takes currentVehicle as its target. Objects made on this path are recorded in
 * currentCompositionObjects, the list that deletion works from.
 */
#include "vehicles/VehicleManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/physics/Physics.h"
#include "game/SavedKeys.h"
#include "vehicles/VehicleController.h"
#include "vehicles/VehicleRider.h"

namespace sh {

void VehicleManager::Start() {
  // Fires before the saved id and the preset count are read, so a listener can still change
  // either.
  onBeforeFirstSpawn.Invoke();
  currentVehicleCompositionID = SavedVehicleId(static_cast<int>(presets.size()));
  SpawnCurrentVehicleComposition(currentVehicleCompositionID, false);
}

int VehicleManager::SavedVehicleId(int vehicleCount) {
  const int id = eng::Preferences::GetInt(keys::composition_id, keys::defaults::composition_id);
  // With no vehicles the id is returned unchecked and the stored choice is kept; the range check
  // in the spawn then rejects it. With 3 vehicles, ids 0 to 2 pass, while 3 or -1 falls through to
  // vehicle 0.
  if (vehicleCount <= 0 || (id >= 0 && id < vehicleCount)) return id;
  // A damaged file or a vehicle since removed: ride the first vehicle rather than none.
  eng::LogWarning("VehicleManager: saved ", keys::composition_id, " ", id, " is not one of the ", vehicleCount,
                  " vehicles; using vehicle 0");
  eng::Preferences::SetInt(keys::composition_id, 0);
  return 0;
}

// The first match wins if names repeat. The pointer leads into `presets`, so it is valid only
// until that vector changes.
const VehiclePreset* VehicleManager::GetPreset(std::string_view vehicleName) const {
  for (const auto& p : presets)
    if (p.vehicleName == vehicleName) return &p;
  return nullptr;
}

const VehicleComposition* VehicleManager::GetComposition(std::string_view vehicleName,
                                                         std::string_view compositionName) const {
  const VehiclePreset* preset = GetPreset(vehicleName);
  if (!preset) return nullptr;
  for (const auto& c : preset->vehicleCompositions)
    if (c.compositionName == compositionName) return &c;
  return nullptr;
}

void VehicleManager::SpawnCurrentVehicleComposition(int vehicleID, bool previewMode) {
  if (vehicleID < 0 || vehicleID >= static_cast<int>(presets.size())) {
    eng::LogError("VehicleManager: no vehicle with id ", vehicleID);
    return;
  }
  SpawnCurrentVehicleComposition(presets[static_cast<size_t>(vehicleID)].vehicleName, previewMode);
}

void VehicleManager::SpawnCurrentVehicleComposition(const std::string& vehicleName, bool previewMode) {
  const VehiclePreset* preset = GetPreset(vehicleName);
  if (!preset || preset->vehicleCompositions.empty()) {
    eng::LogError("VehicleManager: no composition for vehicle ", vehicleName);
    return;
  }
  // Copy the names: spawning must not depend on the preset list staying put.
  std::string compositionName = preset->vehicleCompositions.front().compositionName;
  SpawnVehicleComposition(vehicleName, compositionName, previewMode);
}

void VehicleManager::SpawnNewVehicleComposition() {
  if (presets.empty()) return;
  int next = currentVehicleCompositionID + 1;
  // With 3 presets, id 2 gives 3 and wraps to 0; a single preset respawns itself.
  if (next >= static_cast<int>(presets.size())) next = 0;
  currentVehicleCompositionID = next;
  eng::Preferences::SetInt(keys::composition_id, next);
  eng::Preferences::Save();
  SpawnCurrentVehicleComposition(next, false);
}

void VehicleManager::DeleteCurrentVehicleComposition() {
  // An entry may already be empty if its object was destroyed elsewhere, hence the check. Riders
  // made by SpawnVehicleRiderUnit are not in this list and survive.
  for (auto& o : currentCompositionObjects)
    if (o) eng::Destroy(o.get());
  currentCompositionObjects.clear();
  currentVehicle.reset();
  playerRider.reset();
}

void VehicleManager::ClearPlayerRiderJoints() {
  if (playerRider) playerRider->CleanConnectionJoints();
}

// `riderObject` is set even when the result is null for lack of a VehicleRider, so the caller can
// still record the object for deletion.
VehicleRider* VehicleManager::CreateRider(eng::GameObject*& riderObject) {
  riderObject = nullptr;
  if (!stickmanPlayerTemplate) {
    eng::LogError("VehicleManager: no stickman template");
    return nullptr;
  }
  riderObject = &eng::Instantiate(stickmanPlayerTemplate);
  // Build the ragdoll's joints now, in the pose the template was made in: seating the rider moves
  // its limbs one by one, and a joint built halfway through would hold them apart for good.
  eng::Physics::SyncTransforms();
  auto* rider = riderObject->GetComponentInChildren<VehicleRider>(true);
  if (!rider) {
    eng::LogError("VehicleManager: the stickman template has no VehicleRider");
    return nullptr;
  }
  // Must be set before LoadVehiclePose, which refuses to seat a rider that has no target.
  rider->target = currentVehicle;
  return rider;
}

void VehicleManager::SpawnVehicleComposition(const std::string& vehicleName, const std::string& compositionName,
                                             bool previewMode) {
  // The old composition goes even if the lookup below then fails, which leaves no current vehicle.
  DeleteCurrentVehicleComposition();

  const VehiclePreset* preset = GetPreset(vehicleName);
  const VehicleComposition* composition = GetComposition(vehicleName, compositionName);
  if (!preset || !composition || !preset->vehicleTemplate) {
    eng::LogError("VehicleManager: no vehicle composition ", vehicleName, " / ", compositionName);
    return;
  }
  // Keep copies: subscribers below may touch the presets.
  const std::string presetName = preset->vehicleName;
  const std::vector<VehicleRiderUnit> units = composition->units;

  eng::Vec3 at = vehicleSpawnPosition ? vehicleSpawnPosition() : transform().position();
  eng::GameObject& vehicleObject = eng::Instantiate(preset->vehicleTemplate, at, eng::Quat::identity());
  // Recorded before the component check, so the next deletion also removes an object that has no
  // VehicleController.
  currentCompositionObjects.emplace_back(&vehicleObject);
  auto* vehicle = vehicleObject.GetComponent<VehicleController>();
  if (!vehicle) {
    eng::LogError("VehicleManager: the template of ", presetName, " has no VehicleController");
    return;
  }

  if (eng::Preferences::GetInt(keys::use_nitro, 0) == 1) {
    // EnableNitro only shows the flame; the flag has to be set separately. Both happen before
    // onVehicleSpawned, so its listeners see the final state.
    vehicle->EnableNitro(true);
    vehicle->nitroUsed = true;
  }

  currentVehicle = vehicle;
  onVehicleSpawned.Invoke(*vehicle);
  // Preview mode holds back only the camera event; the riders are still created.
  if (!previewMode && vehicle->cameraFollowTarget) onCameraTarget.Invoke(*vehicle->cameraFollowTarget);

  std::vector<VehicleRider*> riders;
  for (const VehicleRiderUnit& unit : units) {
    eng::GameObject* riderObject = nullptr;
    VehicleRider* rider = CreateRider(riderObject);
    if (riderObject) currentCompositionObjects.emplace_back(riderObject);
    if (!rider) continue;
    // An unknown pose name gives null, which LoadVehiclePose logs and ignores: the rider stays in
    // the composition, unseated.
    rider->LoadVehiclePose(rider->GetPose(presetName, unit.poseName));
    rider->SetJointsFrequency(unit.jointFrequency);
    // If several units are marked as driver, the event fires for each one that has a stickman, and
    // playerRider ends as the last.
    if (unit.isDriver) {
      playerRider = rider;
      if (auto* player = rider->stickman.get()) onDriverSpawned.Invoke(*player);
    }
    if (useBuoyancyPhysics) rider->UseBuoyancyPhysics();
    // Each new rider is paired only with the earlier ones, so every pair is handled once: three
    // riders make 0 + 1 + 2 = 3 calls.
    for (VehicleRider* other : riders) rider->IgnoreContacts(*other);
    riders.push_back(rider);
  }
}

// The caller has to keep track of this rider, and a current vehicle must exist for the pose to
// load.
VehicleRider* VehicleManager::SpawnVehicleRiderUnit(const std::string& vehicleName, const std::string& poseName,
                                                    bool /*isDriver*/) {
  eng::GameObject* riderObject = nullptr;
  VehicleRider* rider = CreateRider(riderObject);
  if (rider) rider->LoadVehiclePose(rider->GetPose(vehicleName, poseName));
  return rider;
}

}  // namespace sh
