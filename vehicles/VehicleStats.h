#pragma once
// One vehicle as the shop shows and sells it. The list index is the vehicle id, which is also
// the index of the vehicle manager's preset.
#include <string>

namespace sh {

struct VehicleStats {
  std::string vehicleName;         // key of "vehicle_purchase_<name>"
  std::string vehicleDisplayName;  // shown
  int price = 0;
  int purchaseState = 0;  // 0 not owned, 1 owned, 2 owned and equipped
  float speed = 0, mass = 0, suspension = 0, power = 0;
  bool canUseNitro = false;
  bool usesNitro = false;  // kept in step with the preferences
  int nitroPrice = 0;
};

}  // namespace sh
