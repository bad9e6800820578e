#pragma once
// A keyboard test drive for a single wheel body: every frame a torque from the "Horizontal" axis.
// On a phone the axis is 0 and the component does nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Rigidbody;
}

namespace sh {

class VehicleWheel : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> wheel;
  float rotationSpeed = 200;

  void Update() override;
};

}  // namespace sh
