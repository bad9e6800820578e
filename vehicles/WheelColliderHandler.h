#pragma once
// Writes "passed" to the diagnostic log when a wheel hits something harder than
// `wheelCriticalImpactForce` (relative speed); a tuning aid, it changes nothing else.
#include "engine/core/Component.h"

namespace sh {

class WheelColliderHandler : public eng::Component {
 public:
  float wheelCriticalImpactForce = 10;

  void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace sh
