#include "foundation/SleepWhenSettled.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

void SleepWhenSettled::FixedUpdate() {
  bool anyAwake = false, slow = true;
  for (const eng::Ref<eng::Rigidbody>& ref : bodies) {
    const eng::Rigidbody* rb = ref.get();
    if (!rb || rb->isKinematic() || rb->IsSleeping()) continue;
    anyAwake = true;
    const float w = std::fabs(rb->angularVelocity().z) * eng::kRad2Deg;
    if (rb->velocity().sqrMagnitude() > speedThreshold * speedThreshold || w > angularThreshold) {
      slow = false;
      break;
    }
  }
  if (!anyAwake || !slow) {
    settledFor_ = 0;
    return;
  }
  settledFor_ += eng::Time::fixedDeltaTime();
  if (settledFor_ < settleTime) return;
  for (const eng::Ref<eng::Rigidbody>& ref : bodies)
    if (eng::Rigidbody* rb = ref.get()) rb->Sleep();
  settledFor_ = 0;
}

}  // namespace sh
