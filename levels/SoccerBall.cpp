/*
 * Releases a waiting ball on first contact and reacts when it reaches the goal. Collision and
 * trigger entries both go through ActivateBy, which filters by layer and starts Activation; a
 * direct Activate skips those checks. SoccerGoals shares no state with the ball and knows it by
 * object name alone, so renaming that object stops goals from counting.
 */
#include "levels/SoccerBall.h"

#include "camera_fx/CameraFollow.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/SlowmotionManager.h"
#include "levels/LevelGoalManager.h"

namespace sh {

void SoccerBall::OnCollisionEnter(const eng::Collision& collision) { ActivateBy(collision.gameObject.get()); }

void SoccerBall::OnTriggerEnter(eng::Collider& other) {
  eng::LogInfo("Ac");
  ActivateBy(&other.gameObject());
}

void SoccerBall::ActivateBy(const eng::GameObject* other) {
  if (activated || !other || !eng::Layers::InMask(activateMask, other->layer())) return;
  if (eng::Collider* trigger = triggerCollider.get()) eng::Destroy(trigger);
  // Raised before the delay runs out, or further touches in the meantime would each start another
  // release.
  activated = true;
  StartRoutine(Activation());
}

void SoccerBall::Activate(const eng::Collision&) {
  activated = true;
  StartRoutine(Activation());
}

void SoccerBall::Deactivate() {
  if (ballRB) ballRB->SetIsKinematic(true);
  activated = false;
}

eng::Routine SoccerBall::Activation() {
  if (activationDelay > 0) co_await eng::WaitSeconds(activationDelay);
  // Tested after the wait, since the body may have been destroyed during it.
  if (!ballRB) co_return;
  ballRB->SetIsKinematic(false);
  ballRB->WakeUp();
  if (focusCameraAfterActivate)
    if (CameraFollow* cam = CameraFollow::instance.get()) cam->SetCameraTarget(ballRB->transform());
}

void SoccerGoals::OnTriggerEnter(eng::Collider& other) {
  if (other.gameObject().name() != "SoccerBall") return;
  ++goalsScored;
  LevelGoalManager::CompleteGoal("SoccerGoals");
  if (goalCanvasAnimator) goalCanvasAnimator->Play("showResult", 0, 0);
  if (CameraFollow* cam = CameraFollow::instance.get()) cam->TempFollow(TempFollowSettings::CloseUp(&other.transform()));
  SlowmotionManager::instance().CreateSlowmotion({0.1f, 0.2f, 2.f, 0.4f});
}

}  // namespace sh
