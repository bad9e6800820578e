#pragma once
// One rigid body of the ragdoll: notices ground contacts, turns every contact into a damage notice
// for its controller, takes bullet and other damage, and flashes its sprite when hurt.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "stickman/DamageArgs.h"
#include "stickman/PhysicsUtils.h"
#include "stickman/StickmanSkeletonLimb.h"

namespace eng {
class Rigidbody;
class HingeJoint;
class SpriteRenderer;
}  // namespace eng

namespace sh {

class StickmanPhysicsController;

class StickmanPhysicsLimb : public StickmanSkeletonLimb, public IDamageable {
 public:
  eng::Ref<StickmanPhysicsController> physicsController;
  eng::Ref<eng::Rigidbody> rb;
  eng::Ref<eng::HingeJoint> hj;  // to the parent limb; none for the root
  PhysicsLimbType physicsLimbType = PhysicsLimbType::child;
  JointAngleCalculationInfo jointAngleCalculationInfo;
  bool isGrounded = false;
  float collisionDamageModificator = 1;
  eng::Ref<eng::GameObject> igniteParticle;
  bool isIgnited = false;
  eng::Ref<eng::Component> buoyancyComponent;
  eng::Ref<eng::SpriteRenderer> spriteRenderer;
  eng::Color normalLimbColor{0, 0, 0, 0};

  PhysicsLimbType GetPhysicsLimbType() const override { return physicsLimbType; }
  bool isInBuoyancy() const;

  void GetCollisionDamage(const CollisionDamageArgs& args) override;
  void GetBulletDamage(const BulletDamageArgs& args) override;
  void GetOtherDamage(const OtherDamageArgs& args) override;

  // False while a flash or the final fade runs.
  bool DamageColorAnimation(eng::Color startColor, eng::Color finalColor, float transitionIn, float transitionOut);
  void DestroyColorAnimation(eng::Color finalColor, float delay, float destroyTime);
  bool flashing() const { return damageColorAnimation.running(); }
  bool fading() const { return destroyColorAnimationStarted_; }

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnCollisionExit(const eng::Collision& collision) override;

  eng::RoutineHandle damageColorAnimation;
  eng::RoutineHandle destroyColorAnimation;

 private:
  eng::Routine FlashRoutine(eng::Color startColor, eng::Color finalColor, float transitionIn, float transitionOut);
  eng::Routine FadeRoutine(eng::Color finalColor, float delay, float destroyTime);
  void SetColor(eng::Color c);
  eng::Color CurrentColor() const;
  bool destroyColorAnimationStarted_ = false;
};

}  // namespace sh
