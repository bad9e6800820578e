#pragma once
// The bridge that makes the stickman an active ragdoll: pairs the animated and the physical
// model, runs the per-frame loop in which the joints take the animation's stiffness and angles,
// turns the character into a ragdoll (at start, on a running jump, on a jump from standing) and
// measures the run: air time, highest and farthest pelvis point, and the end when it lies still.
#include <cfloat>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stickman/JointsFrequency.h"

namespace sh {

class StickmanPlayer;
class StickmanAnimationController;
class StickmanPhysicsController;
class StickmanSkeletonLimb;
class StickmanAnimationLimb;
class StickmanPhysicsLimb;

struct RunStartEventParams {
  float runForce = 0;
};

struct JumpEventParams {
  eng::Vec2 jumpDirection;
  float jumpForce = 0;
};

class StickmanPhysicsAnimation : public eng::Component {
 public:
  eng::Ref<StickmanPlayer> stickmanPlayer;
  eng::Ref<StickmanAnimationController> animationController;
  eng::Ref<StickmanPhysicsController> physicsController;

  std::vector<std::pair<eng::Ref<StickmanSkeletonLimb>, eng::Ref<StickmanSkeletonLimb>>> connectedLimbs;
  std::vector<std::pair<eng::Ref<StickmanAnimationLimb>, eng::Ref<StickmanPhysicsLimb>>> connectedSpecializedLimbs;

  bool usePhysicsAnimation = true;
  bool useJointsInfoAnimation = true;
  bool useMatchJointsAngles = true;
  bool useDynamicJointsFrequency = true;
  bool usePoseStabilization = true;
  bool useAutoGrab = true;

  eng::Vec2 savedJumpDirection;
  float savedJumpForce = 0;
  eng::Vec3 animationControllerStartPosition;

  static constexpr float rootLimbVelocityThreshold = 0.5f;
  float conditionsDelay = 2;
  float lastConditionTime = FLT_MAX;
  bool conditionExists = false;

  float airTime = 0;
  float maxYPos = 0;
  float maxXPos = 0;

  // A rider pinned to its vehicle is not flying: while seated the body counts no air time and its
  // stiffness stays the one its seat gave it (ground and air time choose none). Freeing it ends
  // the ride; air time and the airborne stiffness timer count from that moment.
  bool isRiding() const { return riding_; }
  void BeginRide();
  void EndRide();
  // Game time at which the last ride ended; below 0 while none has.
  float rideEndTime = -1;

  void Initialize();
  void InitializeInEditor();
  void LevelReset();

  void StartRun(const RunStartEventParams& runStartEventParams);
  void RunJump(const JumpEventParams& runJumpParams);
  void JumpFromPosition(eng::Vec2 jumpDirection, float jumpForce);
  void JumpCallback();
  void TurnToPhysics();
  void CloneToAnimationLimbs();
  void CloneToAnimationLimbsAfterJump(const JumpEventParams& jumpParams);

  void ActivateStunt(const std::string& stuntName);
  void PlayStuntAnimation(const std::string& stuntName);
  void PlayNonPhysicsAnimation(const std::string& animationName, float crossFadeValue);
  void PlayJointsFrequencyAnimation(JointsFrequencyState jointFrequencyState, float crossFadeValue);
  void PlayJointsFrequencyAnimation(const std::string&, float) {}
  void PlayPhysicsAnimation() {}
  void MatchJointAngle();

  std::pair<StickmanSkeletonLimb*, StickmanSkeletonLimb*> GetSkeletonLimbsPair(const std::string& name) const;
  std::pair<StickmanAnimationLimb*, StickmanPhysicsLimb*> GetLimbsPair(const std::string& name) const;

  void UpdateRaceStats();
  void StepAnimation();

  // A frozen stickman (every limb body kinematic) has no use for joint targets: while its pose is
  // held, the per-frame joint matching is left out, so that nothing wakes its resting bodies.
  // Letting go matches the joints at once, before the next physics step.
  void SetPoseHeld(bool held);
  bool poseHeld() const { return poseHeld_; }

  void Update() override;

 private:
  // Pairs every animated limb with its physical twin.
  void ConnectLimbs();
  void Launch(eng::Vec2 direction, float force, const JumpEventParams& params);
  void EnableLimbColliders(bool enable);
  // The joints take the animation's stiffness and angles.
  void MatchJoints();

  bool riding_ = false;
  bool poseHeld_ = false;
};

}  // namespace sh
