/*
 * Switches a stickman's limb bodies between held and falling, driven by the limb controller's
 * collision event. Start finds the controller, subscribes and schedules the freeze; later contacts
 * are checked against the mask and may release the unit. Both directions go through SetFrozen,
 * which keeps the bodies and the animation bridge's held pose in step.
 */
#include "stickman/StickmanPyramidUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"

namespace sh {

void StickmanPyramidUnit::Start() {
  if (!physics && player) physics = player->PhysicsController();
  if (!physics) {
    eng::LogWarning("StickmanPyramidUnit on '", gameObject().name(), "' has no physics controller; it stays a ragdoll");
    return;
  }
  // Remembered separately because `physics` is public and may be reassigned; the id is valid only
  // for this controller.
  subscribed_ = physics;
  subscription_ = physics->OnLimbCollisionDamage.Subscribe(
      [this](const CollisionDamageArgs& args, StickmanPhysicsLimb& limb) { OnLimbCollision(args, limb); });
  StartRoutine(FreezeNextFrame());
}

void StickmanPyramidUnit::OnDestroy() {
  if (StickmanPhysicsController* pc = subscribed_.get()) pc->OnLimbCollisionDamage.Unsubscribe(subscription_);
}

eng::Routine StickmanPyramidUnit::FreezeNextFrame() {
  // The wait lets a player that starts in the same frame finish its own Start, which switches it
  // to physics, before the bodies are frozen.
  co_await eng::NextFrame();
  SetFrozen(true);
}

void StickmanPyramidUnit::SetFrozen(bool frozen) {
  frozen_ = frozen;
  // A frozen unit is put to sleep as well: still kinematic bodies then cost the physics step
  // nothing (their joints are not solved) until a contact wakes them.
  if (StickmanPhysicsController* pc = physics.get())
    pc->ApplyRbFuncToAllLimbs([frozen](eng::Rigidbody& rb) {
      rb.SetIsKinematic(frozen);
      if (frozen) rb.Sleep();
    });
  if (StickmanPlayer* p = player.get())
    if (StickmanPhysicsAnimation* animation = p->PhysicsAnimation()) animation->SetPoseHeld(frozen);
}

void StickmanPyramidUnit::OnLimbCollision(const CollisionDamageArgs& args, StickmanPhysicsLimb&) {
  // Either side of the contact may be the activating one, so both are tested; if both match, the
  // second call just sets the same state again.
  if (args.a && eng::Layers::InMask(activateMask, args.a->layer())) SetFrozen(false);
  if (args.b && eng::Layers::InMask(activateMask, args.b->layer())) SetFrozen(false);
}

}  // namespace sh
