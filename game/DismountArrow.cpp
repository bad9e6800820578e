/*
 * Swings an arrow between two angles, freezes it on release and passes the chosen angle and
 * progress to the game controller when a wheel breaks. StartRotate begins the swing, Update
 * advances it and stores the current choice each frame, and SelectDirection stops it. The arrow
 * then keeps following its target until OnWheelsCollision sends the choice and hides it.
 * EndRotateForcedCallback instead cancels a running swing without sending anything.
 */
#include "game/DismountArrow.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/GameController.h"
#include "ui/InGameCanvas.h"
#include "vehicles/VehicleController.h"

namespace sh {

void DismountArrow::Awake() {
  // The sine of this phase is about -1, so progress starts at 0 and the swing at minAngle.
  rawProgress = 4.712389f;
  // Maps the sine's -1..1 to 0..1. At 3 radians per second a full swing there and back takes about
  // 2.1 seconds.
  progressCounter = [](float raw) { return (std::sin(raw) + 1.f) * 0.5f; };
  chosenAngle = eng::Z(eng::Rz(minAngle));
  chosenProgress = progressCounter(rawProgress);
  // A wheel of the game controller's vehicle breaking off is the signal to throw.
  eng::Ref<DismountArrow> self(this);
  // The event covers every vehicle, so the handler compares the sender with the controller's own.
  wheelSubscription_ = VehicleController::wheelBroken().Subscribe([self](VehicleController& vehicle, int) {
    GameController* gc = GameController::instance.get();
    if (self && gc && gc->vehicleController.get() == &vehicle) self->OnWheelsCollision();
  });
}

void DismountArrow::OnDestroy() { VehicleController::wheelBroken().Unsubscribe(wheelSubscription_); }

eng::Quat DismountArrow::RotationAt(float p) const {
  return eng::Quat::Slerp(eng::Rz(minAngle), eng::Rz(maxAngle), p);
}

void DismountArrow::SetDirectionProgress(float p) {
  progress = p;
  if (root) root->transform().SetRotation(GetProgressArrowRotation());
  if (InGameCanvas::instance) InGameCanvas::instance->SetDismountButtonRotateProgress(p);
}

void DismountArrow::SetShown(bool shown) {
  if (graphicsHolder) graphicsHolder->SetActive(shown);
}

void DismountArrow::FollowTarget() {
  if (root && target) root->transform().SetPosition(target->position() + followPositionOffset);
}

void DismountArrow::StartRotate(eng::Transform& followTarget) {
  target = &followTarget;
  rotationStarted = true;
  rotating = true;
  rotateStartTime = static_cast<float>(eng::Time::time());
  SetShown(true);
}

void DismountArrow::Update() {
  const float now = static_cast<float>(eng::Time::time());
  if (rotating) {
    rawProgress += eng::Time::deltaTime() * progressSpeed;
    SetDirectionProgress(progressCounter(rawProgress));
    FollowTarget();
    chosenAngle = eng::Z(GetProgressArrowRotation());
    chosenProgress = progress;
  }
  if (followTargetBeforeCollision) FollowTarget();
  // Completes an early release: pressed at 10.0 and released at 10.1, the arrow swings on until
  // just past 10.2, then freezes. Later calls return at once because rotating is false.
  if (releasedBeforeTimeThreshold && now > rotateStartTime + rotateMinTimeThreshold) SelectDirection();
}

void DismountArrow::SelectDirection() {
  if (!rotating) return;
  const float now = static_cast<float>(eng::Time::time());
  if (now > rotateStartTime + rotateMinTimeThreshold || releasedBeforeTimeThreshold) {
    rotating = false;
    chosenAngle = eng::Z(GetProgressArrowRotation());
    chosenProgress = progress;
    followTargetBeforeCollision = true;
  } else {
    releasedBeforeTimeThreshold = true;
  }
}

void DismountArrow::OnWheelsCollision() {
  // The arrow was never used, so a fixed choice stands in: with the default 0 to 90 range, 31.5
  // degrees.
  if (!rotationStarted) {
    chosenProgress = 0.35f;
    chosenAngle = eng::Z(RotationAt(0.35f));
  }
  // If the arrow is still swinging, this sends the values Update stored last.
  if (GameController::instance) GameController::instance->DismountInput(chosenAngle, chosenProgress);
  followTargetBeforeCollision = false;
  rotating = false;
  SetShown(false);
}

bool DismountArrow::EndRotateForcedCallback() {
  if (!rotating) return false;
  rotating = false;
  SetShown(false);
  return true;
}

}  // namespace sh
