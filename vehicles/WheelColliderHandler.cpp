/*
 * Compares impact speed strictly, so a hit at exactly the threshold logs nothing.
 */
#include "vehicles/WheelColliderHandler.h"

#include "engine/core/Log.h"

namespace sh {

void WheelColliderHandler::OnCollisionEnter(const eng::Collision& collision) {
  if (collision.relativeVelocity.magnitude() > wheelCriticalImpactForce) eng::LogInfo("passed");
}

}  // namespace sh
