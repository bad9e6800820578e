/*
 * Passes contacts and hits on one ragdoll limb to its controller, together with the limb itself,
 * and runs two colour routines on the limb's sprite. A flash is refused while another flash runs
 * or once the final fade has started, and the fade stops a running flash first, so the two do not
 * compete for the sprite's colour. Both routines advance once per frame and end by setting their
 * exact target colour.
 */
#include "stickman/StickmanPhysicsLimb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "stickman/StickmanPhysicsController.h"

namespace sh {

bool StickmanPhysicsLimb::isInBuoyancy() const {
  if (!buoyancyComponent) return false;
  // The water test is a hook that may be empty; until one is installed the limb counts as out of
  // the water.
  const auto& inWater = BuoyancyHooks::Get().inWater;
  return inWater && inWater(*buoyancyComponent);
}

void StickmanPhysicsLimb::GetCollisionDamage(const CollisionDamageArgs& args) {
  if (physicsController) physicsController->GetLimbCollisionDamage(args, *this);
}

void StickmanPhysicsLimb::GetBulletDamage(const BulletDamageArgs& args) {
  if (physicsController) physicsController->GetLimbBulletDamage(args, *this);
}

void StickmanPhysicsLimb::GetOtherDamage(const OtherDamageArgs& args) {
  if (physicsController) physicsController->OnLimbOtherDamage.Invoke(args, *this);
}

namespace {
// The mask belongs to the controller, so a limb without one is never marked as grounded.
bool OnGroundLayer(const StickmanPhysicsLimb& limb, const eng::Collision& c) {
  if (!limb.physicsController || !c.gameObject) return false;
  return eng::Layers::InMask(limb.physicsController->groundedLayerMask, c.gameObject->layer());
}
}  // namespace

void StickmanPhysicsLimb::OnCollisionEnter(const eng::Collision& collision) {
  if (OnGroundLayer(*this, collision)) isGrounded = true;
  CollisionDamageArgs args{collision, &gameObject(), collision.gameObject};
  if (physicsController) physicsController->GetLimbCollisionDamage(args, *this);
}

void StickmanPhysicsLimb::OnCollisionExit(const eng::Collision& collision) {
  if (OnGroundLayer(*this, collision)) isGrounded = false;
}

eng::Color StickmanPhysicsLimb::CurrentColor() const {
  return spriteRenderer ? spriteRenderer->color : normalLimbColor;
}

void StickmanPhysicsLimb::SetColor(eng::Color c) {
  if (spriteRenderer) spriteRenderer->color = c;
}

bool StickmanPhysicsLimb::DamageColorAnimation(eng::Color startColor, eng::Color finalColor, float transitionIn,
                                               float transitionOut) {
  // The fade flag is not cleared again, so a limb that has begun to fade refuses every later
  // flash.
  if (damageColorAnimation.running() || destroyColorAnimationStarted_) return false;
  if (!isActiveAndEnabled()) return false;
  damageColorAnimation = StartRoutine(FlashRoutine(startColor, finalColor, transitionIn, transitionOut));
  return true;
}

eng::Routine StickmanPhysicsLimb::FlashRoutine(eng::Color startColor, eng::Color finalColor, float transitionIn,
                                               float transitionOut) {
  // Each frame adds its share of the duration: at 0.06 s per frame and a transitionIn of 0.2, x
  // runs 0, 0.3, 0.6, 0.9 and then leaves the loop.
  for (float x = 0; x < 1.f; x += eng::Time::deltaTime() / transitionIn) {
    SetColor(eng::Color::Lerp(startColor, finalColor, eng::mathf::Clamp01(x)));
    co_await eng::NextFrame();
  }
  for (float x = 0; x < 1.f; x += eng::Time::deltaTime() / transitionOut) {
    SetColor(eng::Color::Lerp(finalColor, normalLimbColor, eng::mathf::Clamp01(x)));
    co_await eng::NextFrame();
  }
  // The last x drawn is below 1, so the exact resting colour has to be set here.
  SetColor(normalLimbColor);
}

void StickmanPhysicsLimb::DestroyColorAnimation(eng::Color finalColor, float delay, float destroyTime) {
  if (destroyColorAnimationStarted_ || !isActiveAndEnabled()) return;
  damageColorAnimation.Stop();
  destroyColorAnimationStarted_ = true;
  destroyColorAnimation = StartRoutine(FadeRoutine(finalColor, delay, destroyTime));
}

eng::Routine StickmanPhysicsLimb::FadeRoutine(eng::Color finalColor, float delay, float destroyTime) {
  // Taken before the delay; if a flash was cut short, the fade starts from the colour it left
  // behind.
  const eng::Color start = CurrentColor();
  co_await eng::WaitSeconds(delay);
  for (float x = 0; x < 1.f; x += eng::Time::deltaTime() / destroyTime) {
    SetColor(eng::Color::Lerp(start, finalColor, eng::mathf::Clamp01(x)));
    co_await eng::NextFrame();
  }
  SetColor(finalColor);
}

}  // namespace sh
