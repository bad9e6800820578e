#pragma once
// Level 19's oncoming vehicle: it starts at full throttle in the frame the player's vehicle gets
// its first throttle input, once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace sh {

class VehicleController;

class Level19Controller : public eng::Component {
 public:
  eng::Ref<VehicleController> targetVehicle;
  bool vehicleInputChanged = false;

  void Update() override;
};

}  // namespace sh
