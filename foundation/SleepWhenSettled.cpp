#include "foundation/SleepWhenSettled.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

SleepWhenSettled::Check SleepWhenSettled::CheckBodies() const {
  bool anyAwake = false;
  for (const eng::Ref<eng::Rigidbody>& ref : bodies) {
    const eng::Rigidbody* rb = ref.get();
    if (!rb || rb->isKinematic() || rb->IsSleeping()) continue;
    anyAwake = true;
    const float w = std::fabs(rb->angularVelocity().z) * eng::kRad2Deg;
    if (rb->velocity().sqrMagnitude() > speedThreshold * speedThreshold || w > angularThreshold) return Check::moving;
  }
  return anyAwake ? Check::slow : Check::asleep;
}

void SleepWhenSettled::SetResting(bool resting) {
  if (resting == resting_) return;
  resting_ = resting;
  if (onRest) onRest(resting);
}

void SleepWhenSettled::SleepAll() {
  for (const eng::Ref<eng::Rigidbody>& ref : bodies)
    if (eng::Rigidbody* rb = ref.get()) rb->Sleep();
}

void SleepWhenSettled::Settle(bool atStart) {
  SetResting(true);
  if (!onRest) {
    SleepAll();
    return;
  }
  sleepPending_ = true;
  pendingFromStart_ = atStart;
}

void SleepWhenSettled::FixedUpdate() {
  if (!started_) {
    started_ = true;
    if (startAsleep) {
      Settle(true);
      return;
    }
  }
  if (sleepPending_) {
    sleepPending_ = false;
    // Built at rest, the group sleeps whatever its first step did (a body under gravity has
    // fallen by one step's speed before anything bears it).
    if (pendingFromStart_ || CheckBodies() != Check::moving) {
      SleepAll();
      return;
    }
  }
  const Check check = CheckBodies();
  if (check != Check::slow) {
    settledFor_ = 0;
    // Moving, or every body asleep (put to sleep here, or resting on its own).
    if (check == Check::moving) SetResting(false);
    return;
  }
  if (resting_) {
    // Something woke the group; it is slow yet, but whatever drives it may move it again.
    SetResting(false);
    settledFor_ = 0;
  }
  settledFor_ += eng::Time::fixedDeltaTime();
  if (settledFor_ < settleTime) return;
  settledFor_ = 0;
  Settle(false);
}

}  // namespace sh
