/*
 * Two independent jobs share this component: pinning a physics body to an animated transform, and
 * a one-shot sequence that ends with the door. The activated flag is raised before any other
 * effect, so several colliders of one stickman start a single CloseDoor routine. The pinning
 * ignores that flag and goes on after the door has shut.
 */
#include "levels/GiantCage.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "levels/LevelGoalManager.h"

namespace sh {

void GiantCage::Start() {
  if (giantStickmanAnim) giantStickmanAnim->speed = eng::Random::Range(0.8f, 1.5f);
}

void GiantCage::FixedUpdate() {
  eng::Rigidbody* anchor = cageAnchor.get();
  const eng::Transform* hand = cageAnchorTarget.get();
  if (!anchor || !hand) return;
  anchor->SetPosition(hand->TransformPoint(anchorPosOffset));
  // Velocity left over from gravity or joints would carry the body off the hand between two steps.
  anchor->SetVelocity({});
  anchor->SetAngularVelocity({});
}

void GiantCage::OnTriggerEnter(eng::Collider& other) {
  if (activated || !eng::Layers::InMask(stickmanMask, other.gameObject().layer())) return;
  activated = true;
  if (giantStickmanAnim) giantStickmanAnim->speed = 0;
  LevelGoalManager::CompleteGoal("GiantCage");
  StartRoutine(CloseDoor());
}

eng::Routine GiantCage::CloseDoor() {
  const eng::Quat from = eng::Rz(startLocRotation), to = eng::Rz(endLocRotation);
  float t = 0;
  while (true) {
    t += eng::Time::deltaTime() * animSpeed;
    if (eng::Transform* door = cageDoor.get()) {
      // The last step may overshoot, say t = 1.03; the clamp ends the swing exactly at
      // endLocRotation.
      door->SetLocalRotation(eng::Quat::Slerp(from, to, std::min(t, 1.f)));
      // A door that is part of the cage's body takes its new place in the body's shape.
      if (auto* c = door->gameObject().GetComponent<eng::Collider>()) c->MarkDirty();
    }
    if (t >= 1) break;
    co_await eng::NextFrame();
  }
  doorClosed_ = true;
}

}  // namespace sh
