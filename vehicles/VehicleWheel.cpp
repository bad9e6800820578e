/*
 * Applies a torque about z of axis times `rotationSpeed`: by default, 0.5 gives 100.
 */
#include "vehicles/VehicleWheel.h"

#include "engine/physics/Rigidbody.h"
#include "engine/input/Input.h"

namespace sh {

void VehicleWheel::Update() {
  if (auto* rb = wheel.get()) rb->AddTorque(eng::Vec3{0, 0, eng::Input::GetAxis("Horizontal") * rotationSpeed});
}

}  // namespace sh
