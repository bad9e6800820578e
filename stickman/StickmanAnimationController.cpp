/*
 * Turns requests for poses, runs, jumps and stunts into animator states and parameters. Initialize
 * has to come first, because it stores the link through which the jump message and the conversion
 * table reach the ragdoll. State requests pass through Play, with body animations on layer 0 and
 * joint stiffness animations on layer 1. Parameters are also kept in a map, so they can be read
 * back even without an animator.
 */
#include "stickman/StickmanAnimationController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "stickman/PhysicsUtils.h"
#include "stickman/StickmanPhysicsAnimation.h"
#include "stickman/StickmanPhysicsController.h"
#include "stickman/StickmanSkeletonUtils.h"

namespace sh {

StickmanAnimationLimb* StickmanAnimationController::GetLimb(const std::string& name) const {
  return StickmanSkeletonUtils::GetSkeletonAnimationLimb(*this, name);
}

std::vector<StickmanSkeletonLimb*> StickmanAnimationController::GetSkeletonLimbs() const {
  std::vector<StickmanSkeletonLimb*> out;
  for (const auto& l : animationLimbs)
    if (l) out.push_back(l.get());
  return out;
}

void StickmanAnimationController::Initialize(StickmanPhysicsAnimation& controller) {
  animationPhysicsController = &controller;
  if (!animator) animator = GetComponent<eng::Animator>();
  for (auto& l : animationLimbs)
    if (l && l->spriteRenderer) l->spriteRenderer->sortingOrder = StickmanSkeletonUtils::OrderLayer(l->GetLimbName());
  // The parameter is a speed, the reciprocal of a duration, so 0.35 s gives about 2.86; the time
  // must not be zero.
  SetFloat("stunt_transition_speed", 1.f / defaultStuntTransitionTime);
  // Take-off of the jump from standing: the jump clip sends this at the moment the feet leave.
  if (!HandlesMessage("JumpCallback"))
    RegisterMessage("JumpCallback", [this](const std::string&) {
      if (animationPhysicsController) animationPhysicsController->JumpCallback();
    });
  // The starting pose must be saved before "default" is applied, or SetInitializationPose would
  // bring back the default pose instead.
  posesHolder.SavePose("[initializationPose]", *this);
  posesHolder.ApplyPose("default", *this);
  GeneratePoseConvertionInfo();
}

void StickmanAnimationController::InitializeInEditor(StickmanPhysicsAnimation& controller) {
  animationPhysicsController = &controller;
}

void StickmanAnimationController::LevelReset() {
  Play("standing_idle", -1.f, 0);
}

void StickmanAnimationController::ApplyPose(const std::string& poseName) {
  // MatchOf looks up the pose by this name when it aims the joints. Initialize and
  // SetInitializationPose go to the holder directly and leave the name alone.
  currentAppliedPoseName = poseName;
  posesHolder.ApplyPose(poseName, *this);
}

int StickmanAnimationController::GetPoseID(const std::string& poseName) const {
  for (size_t i = 0; i < posesHolder.poses.size(); ++i)
    if (posesHolder.poses[i].poseName == poseName) return static_cast<int>(i);
  return -1;
}

void StickmanAnimationController::SetInitializationPose() {
  posesHolder.ApplyPose("[initializationPose]", *this);
  if (animationPhysicsController && animationPhysicsController->physicsController)
    animationPhysicsController->physicsController->CloneLimbsToAnimationLimbs();
}

// Records, for each limb found in both models, the offset and turn from the animated limb to the
// physical one. It is built once; without a ragdoll the table stays empty, so a later call can
// still fill it.
void StickmanAnimationController::GeneratePoseConvertionInfo() {
  if (!initializationPoseConvertionGroup.convertionInfos.empty()) return;
  StickmanPhysicsController* physics =
      animationPhysicsController ? animationPhysicsController->physicsController.get() : nullptr;
  if (!physics) return;
  // Both models are moved to their local origin so that the offsets measure the limbs and not the
  // gap between the models. They are not moved back here.
  transform().SetLocalPosition({});
  physics->transform().SetLocalPosition({});
  StickmanAnimationLimb* root = GetLimb("spine0");
  const float s = root ? eng::Z(root->GetLimbTransform()->rotation()) : 90.f;
  // Turns the pelvis to upright at 90: a pelvis at 75 gives a correction of 15, and a missing one
  // gives none.
  const eng::Quat K = eng::Rz(90.f - s);
  std::vector<StickmanPoseConvertionInfo> infos;
  for (auto& a : animationLimbs) {
    if (!a) continue;
    StickmanPhysicsLimb* p = physics->GetLimb(a->GetLimbName());
    if (!p) continue;
    eng::Transform* A = a->GetLimbTransform();
    eng::Transform* P = p->GetLimbTransform();
    const eng::Quat F = eng::Quat::FromToRotation(A->right(), P->right());
    infos.push_back({a->GetLimbName(), P->position() - A->position(), F * K});
  }
  initializationPoseConvertionGroup.convertionInfos = std::move(infos);
}

void StickmanAnimationController::ShowAllGraphics(bool show) {
  for (eng::SpriteRenderer* s : gameObject().GetComponentsInChildren<eng::SpriteRenderer>(true)) s->SetEnabled(show);
}

void StickmanAnimationController::SetRunSpeed(float runSpeed) {
  SetFloat("RunSpeed", runSpeed);
}

void StickmanAnimationController::SetJumpFromPositionDirection(eng::Vec2 jumpDirection) {
  const float a = PhysicsUtils::GetSignedAngle(jumpDirection);
  // Maps straight up to 0 and level right to 1, so (1,1) gives 0.5. Directions to the left have a
  // negative angle and give 0; those below level right are capped at 1.
  const float v = a < 0 ? 0.f : std::min(a, 90.f) / 90.f;
  SetFloat("JumpFromPositionDirection", eng::mathf::Clamp01(v));
}

void StickmanAnimationController::Play(const std::string& name, float crossFadeValue, int layer) {
  // Recorded before the animator check, so the last request is known even when nothing can play
  // it. Requests on both layers share this one field.
  lastRequestedState_ = name;
  if (!animator) return;
  // Exactly -1 means start at once from the beginning; other values are passed on as the blend
  // time.
  if (crossFadeValue == -1.f) animator->Play(name, layer, 0.f);
  else animator->CrossFade(name, crossFadeValue, layer);
}

void StickmanAnimationController::SetFloat(const std::string& name, float value) {
  floats_[name] = value;
  if (animator) animator->SetFloat(name, value);
}

float StickmanAnimationController::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.f : it->second;
}

void StickmanAnimationController::PlayAnimation(const std::string& animationName, float crossFadeValue) {
  Play(animationName, crossFadeValue, 0);
}

void StickmanAnimationController::PlayJointsFrequencyAnimation(const std::string& animationName, float crossFadeValue) {
  Play(animationName, crossFadeValue, 1);
}

// Looks for a transition from the previous stunt to this one, and the first match in the list
// wins. Without a match the stunt itself is blended in.
void StickmanAnimationController::PlayStuntAnimation(const std::string& stuntName) {
  const CustomStuntAnimationTransition* found = nullptr;
  for (const auto& t : customTransitions)
    if (t.startStunt == lastPlayedStuntAnimation && t.endStunt == stuntName) {
      found = &t;
      break;
    }
  if (found) {
    // A time of 0.5 sets the speed to 2, which then lasts until another transition or Initialize
    // sets it.
    if (found->transitionTime != -1.f) SetFloat("stunt_transition_speed", 1.f / found->transitionTime);
    Play(found->transitionAnimation, -1.f, 0);
  } else {
    PlayAnimation(stuntName, defaultStuntCrossFade);
  }
  // Stores the requested stunt, not the transition clip, so the next lookup starts from the stunt.
  lastPlayedStuntAnimation = stuntName;
}

void StickmanAnimationCallbacks::Awake() {
  RegisterMessage("JumpFinalAnimationEvent", [this](const std::string&) { JumpFinalAnimationEvent(); });
}

void StickmanAnimationCallbacks::JumpFinalAnimationEvent() {
  const float now = static_cast<float>(eng::Time::time());
  // A skipped event does not extend the wait: after a record at 1.00, an event at 1.05 is dropped
  // and one at 1.12 is recorded.
  if (now - lastFinalAnimationEventTime > 0.1f) lastFinalAnimationEventTime = now;
}

}  // namespace sh
