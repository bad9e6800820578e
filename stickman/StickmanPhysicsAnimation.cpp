/*
 * Hands the character over from the animated model to the ragdoll and steps the ragdoll on every
 * update. A launch clones the limbs, hides the animated sprites, pushes the ragdoll and turns its
 * colliders on; the hidden model goes on playing, and its limbs give the joints their targets.
 * Update refreshes ground or stiffness state, aims the joints, steps grabbing and then checks
 * whether the run is over. The riding and held-pose flags each switch off part of that work.
 */
#include "stickman/StickmanPhysicsAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "stickman/StickmanAnimationController.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanPhysicsLimb.h"
#include "stickman/StickmanPlayer.h"
#include "stickman/StickmanSkeletonUtils.h"

namespace sh {

// Needs both controllers. The start position has to be read here, before the animation
// controller's Initialize moves that model to its local origin. The lists are cleared first, so a
// repeated call leaves no duplicate pairs.
void StickmanPhysicsAnimation::ConnectLimbs() {
  animationControllerStartPosition = animationController->transform().position();
  connectedLimbs.clear();
  for (auto& [a, p] : StickmanSkeletonUtils::GetConnectedLimbs(animationController->GetSkeletonLimbs(),
                                                                physicsController->GetSkeletonLimbs()))
    connectedLimbs.emplace_back(a, p);
  connectedSpecializedLimbs.clear();
  for (auto& [a, p] : StickmanSkeletonUtils::GetConnectedSpecializedLimbs(*animationController, *physicsController))
    connectedSpecializedLimbs.emplace_back(a, p);
}

// The order matters: limbs are paired first, then the animation side is set up, which already
// looks up ragdoll limbs for its conversion table. The starting pose is restored and cloned before
// InitializePhysics, so physics setup does not begin from the default pose.
void StickmanPhysicsAnimation::Initialize() {
  if (!animationController || !physicsController) return;
  ConnectLimbs();
  animationController->Initialize(*this);
  physicsController->Initialize(*this);
  animationController->SetInitializationPose();
  physicsController->InitializePhysics();
}

// Unlike Initialize, this does not call InitializePhysics, and it leaves the animated sprites
// visible.
void StickmanPhysicsAnimation::InitializeInEditor() {
  if (!animationController || !physicsController) return;
  ConnectLimbs();
  animationController->Initialize(*this);
  physicsController->InitializeInEditor(*this);
  animationController->SetInitializationPose();
  animationController->ShowAllGraphics(true);
}

void StickmanPhysicsAnimation::LevelReset() {
  if (!animationController) return;
  animationController->LevelReset();
  // Restores the world position taken by ConnectLimbs, not the local origin at which Initialize
  // left the model.
  animationController->transform().SetPosition(animationControllerStartPosition);
}

void StickmanPhysicsAnimation::EnableLimbColliders(bool enable) {
  if (!physicsController) return;
  physicsController->UseComponentFunc<eng::Collider>([enable](eng::Collider& c) { c.SetEnabled(enable); });
}

// The ragdoll's object is activated before its physics is set up and its limbs are cloned. Hiding
// the animated model only disables its sprites, so its bones can still move and be followed.
void StickmanPhysicsAnimation::CloneToAnimationLimbs() {
  if (!physicsController || !animationController) return;
  physicsController->gameObject().SetActive(true);
  physicsController->InitializePhysics();
  animationController->ShowAllGraphics(false);
  physicsController->CloneLimbsToAnimationLimbs();
}

void StickmanPhysicsAnimation::CloneToAnimationLimbsAfterJump(const JumpEventParams&) { CloneToAnimationLimbs(); }

// Switches to the ragdoll where it stands, like Launch but without a push or a new animation.
void StickmanPhysicsAnimation::TurnToPhysics() {
  CloneToAnimationLimbs();
  if (!physicsController) return;
  physicsController->ShowAllGraphics(true);
  EnableLimbColliders(true);
}

void StickmanPhysicsAnimation::StartRun(const RunStartEventParams&) {
  if (animationController) animationController->PlayAnimation("run", 0.5f);
}

// Shared end of both jumps. The clone comes before the force, so the push acts on a ragdoll
// already in the animated pose, and the colliders are enabled last.
void StickmanPhysicsAnimation::Launch(eng::Vec2 direction, float force, const JumpEventParams& params) {
  CloneToAnimationLimbsAfterJump(params);
  if (!physicsController || !animationController) return;
  physicsController->ApplyJumpForce(direction, force);
  physicsController->ShowAllGraphics(true);
  animationController->PlayAnimation("stunt_stretch_0", 0.15f);
  EnableLimbColliders(true);
}

void StickmanPhysicsAnimation::RunJump(const JumpEventParams& runJumpParams) {
  // Only the running jump scales its force: a jumpForce of 2 launches with 1000, while a jump from
  // position passes its force unchanged.
  Launch(runJumpParams.jumpDirection, runJumpParams.jumpForce * 500.f, runJumpParams);
}

// Only starts the clip. The launch waits for the clip's message, which leads to JumpCallback, so
// direction and force are saved until then; a second call before that replaces them.
void StickmanPhysicsAnimation::JumpFromPosition(eng::Vec2 jumpDirection, float jumpForce) {
  savedJumpDirection = jumpDirection;
  savedJumpForce = jumpForce;
  if (!animationController) return;
  animationController->SetJumpFromPositionDirection(jumpDirection);
  animationController->PlayAnimation("jump_from_position_blend", 0.5f);
}

void StickmanPhysicsAnimation::JumpCallback() {
  Launch(savedJumpDirection, savedJumpForce, JumpEventParams{savedJumpDirection, savedJumpForce});
}

void StickmanPhysicsAnimation::ActivateStunt(const std::string& stuntName) { PlayStuntAnimation(stuntName); }

void StickmanPhysicsAnimation::PlayStuntAnimation(const std::string& stuntName) {
  if (animationController) animationController->PlayStuntAnimation(stuntName);
}

void StickmanPhysicsAnimation::PlayNonPhysicsAnimation(const std::string& animationName, float crossFadeValue) {
  if (animationController) animationController->PlayAnimation(animationName, crossFadeValue);
}

void StickmanPhysicsAnimation::PlayJointsFrequencyAnimation(JointsFrequencyState state, float) {
  if (physicsController) physicsController->SetJointsFrequency(state);
}

void StickmanPhysicsAnimation::MatchJointAngle() {
  if (physicsController) physicsController->MatchJointsWithAnimation();
}

// Searches by the animated limb's name and returns two nulls when there is no match, so check both
// pointers before use.
std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*> StickmanPhysicsAnimation::GetSkeletonLimbsPair(
    const std::string& name) const {
  for (const auto& [a, p] : connectedLimbs)
    if (a && a->GetLimbName() == name) return {a.get(), p.get()};
  return {nullptr, nullptr};
}

std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*> StickmanPhysicsAnimation::GetLimbsPair(const std::string& name) const {
  for (const auto& [a, p] : connectedSpecializedLimbs)
    if (a && a->GetLimbName() == name) return {a.get(), p.get()};
  return {nullptr, nullptr};
}

void StickmanPhysicsAnimation::BeginRide() { riding_ = true; }

void StickmanPhysicsAnimation::EndRide() {
  // Without this check a repeated call would restart the airborne state and move the ride's end
  // time.
  if (!riding_) return;
  riding_ = false;
  rideEndTime = static_cast<float>(eng::Time::time());
  if (StickmanPhysicsController* pc = physicsController.get()) pc->StartAirborne(rideEndTime);
}

// Buoyancy is refreshed even during a ride, while ground and stiffness updates wait until it ends.
// A held pose still gets these updates; only the joint targets are left as they are.
void StickmanPhysicsAnimation::StepAnimation() {
  StickmanPhysicsController* pc = physicsController.get();
  if (!pc) return;
  if (pc->useBuoyancyPhysics) pc->UpdateBuoyancyInfo();
  if (riding_) {
    // Seated: the seat's stiffness holds; nothing is counted until the ride ends.
  } else if (useDynamicJointsFrequency) {
    pc->UpdateJointsFreqency();
  } else {
    pc->UpdateGroundedInfo();
  }
  if (poseHeld_) return;
  MatchJoints();
}

void StickmanPhysicsAnimation::MatchJoints() {
  StickmanPhysicsController* pc = physicsController.get();
  if (!pc) return;
  if (useJointsInfoAnimation) pc->MatchJointsInfo();
  if (useMatchJointsAngles) pc->MatchJointsWithAnimation();
}

void StickmanPhysicsAnimation::SetPoseHeld(bool held) {
  if (held == poseHeld_) return;
  poseHeld_ = held;
  // Aims the joints at once on release, so they do not keep the old targets until the next Update.
  if (!held && usePhysicsAnimation) MatchJoints();
}

void StickmanPhysicsAnimation::Update() {
  if (usePhysicsAnimation) StepAnimation();
  // A held pose reaches for nothing: its hands wake with the rest of it.
  if (useAutoGrab && !poseHeld_ && physicsController && physicsController->useAutoGrab) physicsController->StepGrab();
  // Runs last, so it sees the ground and buoyancy state refreshed above, and runs even when
  // physics animation is off.
  UpdateRaceStats();
}

// Adds up air time outside rides and keeps the furthest height and distance, then ends the game if
// this character is the active player and has been in water or nearly still for too long.
void StickmanPhysicsAnimation::UpdateRaceStats() {
  StickmanPhysicsController* pc = physicsController.get();
  if (!pc) return;
  if (!riding_ && !pc->isGrounded) airTime += eng::Time::deltaTime();
  StickmanPhysicsLimb* root = pc->GetLimb("spine0");
  if (!root) return;
  const eng::Vec3 p = root->GetLimbTransform()->position();
  maxYPos = std::max(maxYPos, p.y);
  maxXPos = std::max(maxXPos, p.x);

  GameController* gc = GameController::instance.get();
  // The records above are kept for any character, but only the current player during gameplay may
  // end the game.
  if (!gc || gc->gameState() != GameState::gameplay || !stickmanPlayer || gc->player.get() != stickmanPlayer.get()) return;
  const float now = static_cast<float>(eng::Time::time());
  if (pc->isInBuoyancy && now > pc->lastBuoyancyEnterTime + stickmanPlayer->buoyancyEndGameTime) {
    gc->EndGame();
    return;
  }
  // Speeds are compared as squares, which avoids a square root. A root without a body counts as
  // standing still.
  const float speed2 = root->rb ? root->rb->velocity().sqrMagnitude() : 0.f;
  constexpr float threshold2 = rootLimbVelocityThreshold * rootLimbVelocityThreshold;
  if (conditionExists) {
    // Tested before the speed, so once the delay has run out the game ends even if the body has
    // just sped up. With a delay of 3, a rest begun at 10 ends the game on the first update after
    // 13.
    if (now > lastConditionTime + conditionsDelay) {
      gc->EndGame();
      return;
    }
    if (speed2 > threshold2) {
      conditionExists = false;
      // Moves the start of the rest out of reach until a new slow moment sets it again.
      lastConditionTime = FLT_MAX;
    }
  }
  // Starts the timer only on the first slow update; setting it on each one would keep the delay
  // from ever running out.
  if (!conditionExists && speed2 < threshold2) {
    conditionExists = true;
    lastConditionTime = now;
  }
}

}  // namespace sh
