#pragma once
// The physical model of the stickman: fourteen rigid limbs on hinge joints whose springs chase the
// animated model. Picks the joint stiffness from the time spent on the ground or in the air, sets
// joint limits by facing side, keeps ground and water bookkeeping, applies spin and launch forces,
// lets hands grab, hides and restores its sprites and places its limbs onto the animated pose.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stickman/DamageArgs.h"
#include "stickman/JointsFrequency.h"
#include "stickman/StickmanSkeletonLimb.h"

namespace eng {
class Rigidbody;
class HingeJoint;
class Collider;
class SpriteRenderer;
class Transform;
class GameObject;
}  // namespace eng

namespace sh {

class StickmanPhysicsLimb;
class StickmanPhysicsAnimation;
class StickmanAnimationController;

enum class GrabLimbState { none = 0, grab = 1 };

struct GrabLimb {
  eng::Ref<eng::Rigidbody> limb;       // the hand
  eng::Ref<eng::Transform> grabPoint;  // the point that grabs
  eng::Ref<eng::HingeJoint> connectionHJ;
  float lastGrabTime = 0;
  eng::Ref<eng::Transform> lastGrabObject;
  GrabLimbState state = GrabLimbState::none;
};

// Offered by scene objects that want to know when a hand holds them.
class IGrabListener {
 public:
  virtual ~IGrabListener() = default;
  virtual void OnGrab(GrabLimb& grabLimb, eng::Rigidbody& connectionRb) = 0;
  virtual void OnUngrab(GrabLimb& grabLimb) = 0;
};

// Settings of the floating component each limb gets in water.
struct BuoyancySettings {
  float factor = 0.47f, damper = 0.5f, sinking = 0.95f;
  eng::Vec3 centerOfMass;
};

// The water module supplies the floating component: how to add one to a limb's object and
// whether it reports being inside a water volume. Unset hooks mean no floating.
struct BuoyancyHooks {
  std::function<eng::Component*(eng::GameObject& limb, const BuoyancySettings& settings)> add;
  std::function<bool(const eng::Component& buoyancy)> inWater;
  static BuoyancyHooks& Get();
};

using RbFunc = std::function<void(eng::Rigidbody&)>;

class StickmanPhysicsController : public eng::Component, public IStickmanSkeletonHolder {
 public:
  eng::Ref<StickmanPhysicsAnimation> animationPhysicsController;
  std::vector<eng::Ref<StickmanPhysicsLimb>> physicsLimbs;
  std::vector<eng::Ref<StickmanPhysicsLimb>> torqueControllPhysicsLimbs;
  eng::LayerMask groundedLayerMask = 0;
  PhysicsCharacterOrientation physicsCharacterOrientation = PhysicsCharacterOrientation::right;

  bool useAutoGrab = true;
  eng::LayerMask grabMask = 0;
  float grabBreakForce = 0, grabBreakTorque = 0, grabRadius = 0;
  float onGrabLostDelay = 0.75f;
  std::vector<GrabLimb> grabLimbs;

  // Damage: flash parameters and the relays to the player and level objects.
  DamageEffectParameters collisionDamageParameters;
  eng::Event<const CollisionDamageArgs&, StickmanPhysicsLimb&> OnLimbCollisionDamage;
  eng::Event<const BulletDamageArgs&, StickmanPhysicsLimb&> OnLimbBulletDamage;
  eng::Event<const OtherDamageArgs&, StickmanPhysicsLimb&> OnLimbOtherDamage;
  eng::Event<const eng::Collision&, StickmanPhysicsLimb&, const LimbCollisionDamage&> OnLimbCollision;

  std::vector<JointsFrequencyStateCondition> jointsFrequencyConditions;
  std::vector<JointFrequencyGroup> jointsFrequencyGroups;

  bool useBuoyancyPhysics = false;
  float buoyancyFactor = 0.47f, buoyancyDamper = 0.5f, buoyancySinking = 0.95f;
  eng::Vec3 buoyancyCenterOfMass;

  std::vector<LimbsJointsAngleGroup> jointsAngles;
  int currentJointGroupID = 0;

  RbFunc defaultCloneRbFunc;

  bool isGrounded = false;
  float inAirEnterTime = 0, groundEnterTime = 0;
  bool isInBuoyancy = false;
  float lastBuoyancyEnterTime = 0;

  // Enabled flag of every sprite at the last hiding, by the sprite's instance id.
  std::map<uint64_t, bool> cachedGraphicsState;
  bool hasGraphicsCache = false;
  bool isGraphicsShown = true;

  // Limb-alignment forces.
  bool doSystem = false;
  float force = 0, upwardForce = 0, offset = 0;
  std::vector<eng::Ref<eng::Transform>> followLimbs;

  StickmanPhysicsController();

  // Set-up
  void Initialize(StickmanPhysicsAnimation& controller);
  void InitializeInEditor(StickmanPhysicsAnimation& controller);
  void InitializePhysics();
  void InitializeBuoyancyPhysics();

  // Stiffness
  JointsFrequencyState jointsFrequencyState() const { return jointsFrequencyState_; }
  void SetJointsFrequencyState(JointsFrequencyState state);  // stores and applies
  void SetJointsFrequency(JointsFrequencyState state);       // applies without storing
  void ApplyJointsFrequency() { SetJointsFrequency(jointsFrequencyState_); }
  void UpdateJointsFreqency();
  // The body counts as having just left the ground at `now` (a rider freed from its seat): the
  // next stiffness update measures air time from then.
  void StartAirborne(float now);
  JointsFrequencyState GetJointsFrequencyStateByCondition(float timeValue, const std::string& checkType) const;
  const JointFrequencyGroup* GetJointFrequencyGroup(const std::string& stateName) const;
  JointFrequency GetJointFrequency(const std::string& stateName, const std::string& limbName) const;

  // Joints
  void MatchJointsInfo();
  void MatchJointsWithAnimation();
  void ApplyJointsAngles(const LimbsJointsAngleGroup& group);
  int GetAngleJointGroupByName(const std::string& name) const;
  void StabilizePose() {}

  // Ground and water
  void UpdateGroundedInfo();
  int GetGroundedLimbsCount() const;
  bool GroundStuntsAllowed() const;
  void UpdateBuoyancyInfo();

  // Forces
  void ApplyTorque(float airTorque, float groundTorque);
  void ApplyJumpForce(eng::Vec2 jumpDirection, float jumpForce);

  // Grabbing
  void StepGrab();
  void Ungrab(bool backend = false);
  bool isGrabbing() const;

  // Sprites
  void ShowAllGraphics(bool show);
  void ShowAllGraphicsFromCache();

  // Placing
  void CloneLimbsToAnimationLimbs(const RbFunc& rbFunc = {});
  void CloneAnimationLimbsToPhysicsLimbs(StickmanAnimationController& animationController);

  void ApplyRbFuncToAllLimbs(const RbFunc& func);
  template <class T> void UseComponentFunc(const std::function<void(T&)>& func);
  void ActivateLimbs(bool activate);
  void VisuallyActivateLimbs(bool activate);

  // Damage relays (the limbs call these).
  void GetLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb);
  void GetLimbBulletDamage(const BulletDamageArgs& args, StickmanPhysicsLimb& limb);
  void GetLimbOtherDamage(const OtherDamageArgs& args, StickmanPhysicsLimb& limb);

  // The physical limb of that name (null when absent).
  StickmanPhysicsLimb* GetLimb(const std::string& name) const;
  std::vector<StickmanPhysicsLimb*> GetPhysicsLimbs() const;

  // IStickmanSkeletonHolder
  std::vector<StickmanSkeletonLimb*> GetSkeletonLimbs() const override;
  const std::vector<eng::Ref<EquipmentItem>>& GetCurrentEquipedItems() const override { return currentModelEquipedItems; }
  void SetCurrentEquipedItems(std::vector<eng::Ref<EquipmentItem>> items) override {
    currentModelEquipedItems = std::move(items);
  }
  std::vector<eng::Ref<EquipmentItem>> currentModelEquipedItems;

  void FixedUpdate() override;

 private:
  StickmanAnimationController* AnimationController() const;
  JointsFrequencyState jointsFrequencyState_ = JointsFrequencyState::default_joint;

  // Which entry of a stiffness group each animated limb takes (-1: none), found once per state:
  // applying a state is every frame's work. The found entries are re-read on every use, and the
  // table is found again when the groups, the group's entries or the limbs are other vectors.
  struct FrequencyLookup {
    const JointFrequencyGroup* groups = nullptr;
    size_t groupCount = 0;
    const JointFrequency* entries = nullptr;
    size_t entryCount = 0;
    const void* limbs = nullptr;
    size_t limbCount = 0;
    bool found = false;
    std::vector<int> entryOfLimb;
  };
  FrequencyLookup frequencyLookup_[9];
};

}  // namespace sh

#include "stickman/StickmanPhysicsLimb.h"

namespace sh {
template <class T>
void StickmanPhysicsController::UseComponentFunc(const std::function<void(T&)>& func) {
  for (auto& limb : physicsLimbs)
    if (limb)
      if (T* c = limb->gameObject().template GetComponent<T>()) func(*c);
}
}  // namespace sh
