/*
 * Measures pointer travel between updates and turns it into yaw while the button is held.
 */
#include "foundation/BasicRotation.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace sh {

namespace {
constexpr float kPointerUnitsPerPixel = 0.1f;
}

void BasicRotation::Update() {
  const eng::Vec2 pointer = eng::Input::mousePosition();
  const float movement = hasLastPointer_ ? (pointer.x - lastPointer_.x) * kPointerUnitsPerPixel : 0.f;
  // Stored even while the button is up, so a press does not apply all the travel since the last
  // drag.
  lastPointer_ = pointer;
  hasLastPointer_ = true;
  if (!eng::Input::GetMouseButton(1) || movement == 0) return;
  transform().Rotate(eng::Quat::AngleAxis(movement * speed, eng::Vec3::up()));
}

}  // namespace sh
