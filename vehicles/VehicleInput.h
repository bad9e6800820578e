#pragma once
// The throttle record the HUD and the game controller hand to a vehicle.

namespace sh {

struct VehicleInput {
  // 0 (no throttle) to 1 (full throttle).
  float motorPercent = 0;
};

}  // namespace sh
