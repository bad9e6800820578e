#pragma once
// The animated model of the stickman: sprite limbs on a bone hierarchy moved by the animator. It
// plays the character's animations by state name, holds the stored poses and the pose conversion
// table, and carries the per-limb joint stiffness that the ragdoll copies.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stickman/StickmanSkeletonLimb.h"
#include "stickman/StickmanSkeletonPose.h"

namespace eng {
class Animator;
}

namespace sh {

class StickmanPhysicsAnimation;

struct CustomStuntAnimationTransition {
  std::string startStunt;
  std::string endStunt;
  std::string transitionAnimation;
  float transitionTime = -1;  // -1 keeps the current transition speed
};

class StickmanAnimationController : public eng::Component, public IStickmanSkeletonHolder {
 public:
  eng::Ref<StickmanPhysicsAnimation> animationPhysicsController;
  std::vector<eng::Ref<StickmanAnimationLimb>> animationLimbs;
  StickmanSkeletonPoseHolder posesHolder;
  std::string currentAppliedPoseName;
  StickmanPoseConvertionInfoGroup initializationPoseConvertionGroup;
  eng::Ref<eng::Animator> animator;
  std::vector<CustomStuntAnimationTransition> customTransitions;
  float defaultStuntCrossFade = 0.35f;
  float defaultStuntTransitionTime = 0.35f;
  std::string lastPlayedStuntAnimation = "[none]";
  std::vector<eng::Ref<EquipmentItem>> currentModelEquipedItems;

  void Initialize(StickmanPhysicsAnimation& controller);
  void InitializeInEditor(StickmanPhysicsAnimation& controller);
  void LevelReset();

  void ApplyPose(const std::string& poseName);
  int GetPoseID(const std::string& poseName) const;
  void SetInitializationPose();
  const StickmanPoseConvertionInfoGroup& GetInitializationConvertionGroup() const {
    return initializationPoseConvertionGroup;
  }
  void GeneratePoseConvertionInfo();

  void ShowAllGraphics(bool show);
  void SetAnimationLimbsColor(eng::Color) {}

  void SetRunSpeed(float runSpeed);
  void SetJumpFromPositionDirection(eng::Vec2 jumpDirection);
  void OnJumpBlendAnimationCallback() {}

  void PlayStuntAnimation(const std::string& stuntName);
  void PlayAnimation(const std::string& animationName, float crossFadeValue);
  void PlayJointsFrequencyAnimation(const std::string& animationName, float crossFadeValue);

  StickmanAnimationLimb* GetLimb(const std::string& name) const;

  // IStickmanSkeletonHolder
  std::vector<StickmanSkeletonLimb*> GetSkeletonLimbs() const override;
  const std::vector<eng::Ref<EquipmentItem>>& GetCurrentEquipedItems() const override { return currentModelEquipedItems; }
  void SetCurrentEquipedItems(std::vector<eng::Ref<EquipmentItem>> items) override {
    currentModelEquipedItems = std::move(items);
  }

  // The parameters last written to the state machine, and the state last asked for.
  float GetFloat(const std::string& name) const;
  const std::string& lastRequestedState() const { return lastRequestedState_; }

 private:
  void Play(const std::string& name, float crossFadeValue, int layer);
  void SetFloat(const std::string& name, float value);
  std::map<std::string, float> floats_;
  std::string lastRequestedState_;
};

// Animation events of the animated model.
class StickmanAnimationCallbacks : public eng::Component {
 public:
  float lastFinalAnimationEventTime = 0;
  void Awake() override;
  // Records the time when more than 0.1 s passed since the last record.
  void JumpFinalAnimationEvent();
};

}  // namespace sh
