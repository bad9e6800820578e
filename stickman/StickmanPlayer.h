#pragma once
// The top component of a stickman: sets the character up (from the scene or a vehicle pose),
// turns it into a ragdoll, and reacts to its limbs' damage with fractures, sounds, blood, dust,
// health, death and tearing. Also turns spin input into torque and forwards stunt requests.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "stickman/DamageArgs.h"

namespace eng {
class Transform;
}

namespace sh {

class StickmanPhysicsAnimation;
class StickmanPhysicsController;
class StickmanAnimationController;
class StickmanPhysicsLimb;
class CameraFollow;

enum class StickmanPlayerState { alive = 0, dead = 1 };

class StickmanPlayer : public eng::Component {
 public:
  StickmanPlayerState playerState = StickmanPlayerState::alive;
  eng::Ref<StickmanPhysicsAnimation> physicsAnimationController;
  eng::Ref<CameraFollow> playerCamera;
  bool autoInitialize = false;
  bool disableLimbsSelfCollisions = false;
  float airTorqueForce = 500;
  float groundTorqueForce = 50;
  float buoyancyEndGameTime = 5;
  float maxHealth = 0;

  static constexpr float damageNormalizer = 3.0f;
  static constexpr float collisionDamageModifier = 2.0f;
  static constexpr float bulletDamageModifier = 25.0f;
  static constexpr float fractureDamageThreshold = 500.0f;

  float bulletDamageOutfitProtectionPercent = 0;
  // A divisor of bullet damage; must be positive (a non-positive value is treated as 1).
  float abilityProtectionPercent = 0;
  float maxBulletDamageReducted = 0.2f;

  float chanceToSplitLimbs = 1;
  float splitLimbsPercent = 0.7f;

  float lastScreamTime = 0, screamDelay = 0.5f;
  float lastImpactSoundTime = 0, impactSoundDelay = 0.5f;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Initialize();
  void Initialize(const std::string& poseName);
  void InitializeInEditor(const std::string& poseName);
  void ResetPlayer();
  void HandleEvents();

  float health() const { return health_; }
  void SetHealth(float value);
  void OnDeath();

  void ApplyPhysicsTorque(int direction);
  void ActivateStunt(const std::string& stuntName);
  void ApplyPose() {}

  void OnLimbCollisionDamage(const CollisionDamageArgs& args, StickmanPhysicsLimb& limb);
  void OnLimbBulletDamage(const BulletDamageArgs& args, StickmanPhysicsLimb& limb);
  void OnLimbOtherDamage(const OtherDamageArgs& args, StickmanPhysicsLimb& limb);

  // Shortcuts to the character's parts (null when not wired).
  StickmanPhysicsAnimation* PhysicsAnimation() const;
  StickmanPhysicsController* PhysicsController() const;
  StickmanAnimationController* AnimationController() const;
  // The node of the physical limb of that name.
  eng::Transform* GetSkeletonLimb(const std::string& name) const;

  // Joints destroyed by the last tearing (tests and tools).
  int tornJoints() const { return tornJoints_; }

 private:
  void PlayScream();
  void PlayImpactSound();
  void UnsubscribeEvents();
  float EffectiveAbilityProtection() const;
  float health_ = 0;
  bool protectionChecked_ = false;
  int tornJoints_ = 0;
  eng::SubscriptionId collisionSub_ = 0, bulletSub_ = 0, otherSub_ = 0;
  eng::Ref<StickmanPhysicsController> subscribedController_;
};

}  // namespace sh
