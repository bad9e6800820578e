#pragma once
// A viewing aid for model scenes: while the right pointer button is held, the object turns about
// its own vertical axis by the pointer's horizontal movement.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sh {

class BasicRotation : public eng::Component {
 public:
  // Degrees per unit of horizontal pointer movement (one unit is ten pixels, as the pointer axis
  // of a desktop mouse reads).
  float speed = 5;

  void Update() override;

 private:
  eng::Vec2 lastPointer_;
  bool hasLastPointer_ = false;
};

}  // namespace sh
