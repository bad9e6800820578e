#pragma once
// The riders' seats: for every vehicle, the stickman poses (how the body sits), the vehicle poses
// (where it sits and which limbs are pinned to which part) and the compositions of rider units.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "stickman/StickmanSkeletonPose.h"
#include "vehicles/VehicleManager.h"
#include "vehicles/VehicleRider.h"

namespace content::vehicles {

// The animation poses of every seat (added to the stickman's stored poses).
std::vector<sh::StickmanSkeletonPose> SeatPoses();
// The vehicle poses of every vehicle, for the rider's `vehiclePosesSet`.
std::vector<sh::VehiclePoseSet> VehiclePoseSets();
// The five presets in shop order, each with its compositions.
std::vector<sh::VehiclePreset> VehiclePresets();
// The rider template: the stickman with its seat poses and a VehicleRider.
eng::Prefab RiderPrefab();

}  // namespace content::vehicles
