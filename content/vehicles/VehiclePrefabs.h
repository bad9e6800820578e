#pragma once
// The five vehicle templates (shop order: bicycle, shopping cart, motorbike, go-kart, monster
// truck): chassis body, wheel colliders with their loose-wheel objects, look, named parts for the
// riders, reference points, nitro flame and engine loop.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace content::vehicles {

inline constexpr int kVehicleCount = 5;

// The template of vehicle `id` (0..4), named like its preset ("Bicycle"); empty for other ids.
eng::Prefab VehiclePrefab(int id);
// Registers the five templates as prefab resources "Vehicles/<name>".
void RegisterVehiclePrefabs();

// Names of the rider parts every vehicle offers.
inline constexpr const char* kBodyPart = "body";

}  // namespace content::vehicles
