#pragma once
// What the vehicle shop sells, in shop order (the vehicle presets' order): names, prices, nitro
// and the four statistics, worked out from the vehicles' tuning:
//   speed       km/h after the run-up of a level at the vehicle's full-throttle acceleration
//               (the drive force or the tyres' grip, whichever gives less)
//   mass        kg, chassis and wheels
//   suspension  cm of wheel travel
//   power       N of drive force at the tyres at full throttle
#include <vector>

#include "vehicles/VehicleStats.h"

namespace sh::content {

inline constexpr float kShopRunUpLength = 70.f;  // metres of flat run-up the speed figure assumes

std::vector<VehicleStats> VehicleShopStats();

}  // namespace sh::content
