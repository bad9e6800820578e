/*
 * Polls each frame until the player's own vehicle reports applied input; a missing controller or
 * vehicle just means another try next frame.
 */
#include "levels/Level19Controller.h"

#include "game/GameController.h"
#include "vehicles/VehicleController.h"

namespace sh {

void Level19Controller::Update() {
  if (vehicleInputChanged || !targetVehicle) return;
  GameController* gc = GameController::instance.get();
  VehicleController* own = gc ? gc->vehicleController.get() : nullptr;
  if (!own || !own->inputWasApplied) return;
  targetVehicle->VehicleInput({1.f});
  vehicleInputChanged = true;
}

}  // namespace sh
