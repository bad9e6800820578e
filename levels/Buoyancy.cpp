/*
 * Keeps a rigid body afloat in one recorded water volume. Trigger callbacks record and forget the
 * water, and each FixedUpdate decides whether the body is in it and at what height its surface
 * lies. Lift then turns BuoyancyLift's coefficient into a force on the body that Start looked up;
 * without a body no force acts.
 */
#include "levels/Buoyancy.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "stickman/StickmanPhysicsController.h"

namespace sh {

float BuoyancyLift(float factor, float& sinking, float damper, float y, float surface, float vy) {
  if (sinking <= 0) {
    eng::LogWarning("<color=blue>Buoyancy physics</color> Sinking parameter cannot be 0 or less. Changing it to a minimal value");
    // Written back through the reference, so the caller's field stays corrected and the warning
    // does not repeat for it.
    sinking = 0.01f;
  }
  // With factor 0.7, sinking 0.6 and a depth of 0.3, k is 1.2. Rising at 1 with damper 0.3 leaves
  // 0.9; rising at 5 gives -0.3, a push down.
  float k = factor - (y - surface) / sinking;
  if (!(k > factor)) return 0;
  return k - vy * damper;
}

bool Buoyancy::IsWater(const eng::Collider& collider) {
  const eng::GameObject& o = collider.gameObject();
  return o.CompareTag("Water") || o.name() == "Water";
}

void Buoyancy::InstallStickmanHooks() {
  BuoyancyHooks& hooks = BuoyancyHooks::Get();
  hooks.add = [](eng::GameObject& limb, const BuoyancySettings& s) -> eng::Component* {
    auto& b = limb.AddComponent<Buoyancy>();
    b.factor = s.factor;
    b.damper = s.damper;
    b.sinking = s.sinking;
    b.centerOfMass = s.centerOfMass;
    return &b;
  };
  hooks.inWater = [](const eng::Component& c) {
    const auto* b = dynamic_cast<const Buoyancy*>(&c);
    return b && b->triggered;
  };
}

void BuoyancyBase::Start() {
  rb_ = GetComponent<eng::Rigidbody>();
  if (!rb_) {
    eng::LogWarning(gameObject().name(), " floats without a rigid body: nothing to lift");
    return;
  }
  // Read once, so centerOfMass has to be set before Start runs.
  rb_->SetCenterOfMass(centerOfMass);
  center = -centerOfMass;
}

bool BuoyancyBase::RecordWater(eng::Collider& other) {
  if (currentWaterTransform || !Buoyancy::IsWater(other)) return false;
  currentWaterTransform = &other.transform();
  water_ = &other;
  return true;
}

void BuoyancyBase::OnTriggerExit(eng::Collider& other) {
  if (water_.get() != &other) return;
  currentWaterTransform.reset();
  water_.reset();
  triggered = false;
}

void BuoyancyBase::Lift(float surface) {
  eng::Rigidbody& rb = *rb_;
  const eng::Vec3 p = rb.position() + rb.rotation() * center;
  const float k = BuoyancyLift(factor, sinking, damper, p.y, surface, rb.velocity().y);
  if (k == 0) return;
  // Gravity points down, so -k turns it up. The body's mass does not enter, so the same k lifts a
  // heavy body less.
  const eng::Vec3 lift = eng::Physics::gravity() * -k;
  rb.AddForceAtPosition({lift.x, lift.y, 0}, {p.x, p.y, rb.position().z}, eng::ForceMode::Force);
}

void Buoyancy::OnTriggerStay(eng::Collider& other) {
  // The first water recorded is kept until it is left or gone. Stay events repeat, so a body
  // leaving one water while inside another picks up the second here.
  if (RecordWater(other)) triggered = true;
}

void Buoyancy::FixedUpdate() {
  const eng::Transform* water = currentWaterTransform.get();
  if (!water) triggered = false;  // none yet, or the water is gone
  if (!triggered || !rb_) return;
  Lift(water->position().y + 0.5f * water->localScale().y);
}

namespace {
// Where the water is drawn: its sprite's box (size x scale, placed by the pivot), or without a
// sprite the trigger's bounds.
eng::Bounds DrawnBounds(const eng::Transform& water, const eng::Collider& volume) {
  const auto* sprite = water.gameObject().GetComponent<eng::SpriteRenderer>();
  if (!sprite) return volume.bounds();
  const eng::Vec3 scale = water.lossyScale();
  const eng::Vec3 size{sprite->size.x * std::fabs(scale.x), sprite->size.y * std::fabs(scale.y), 0};
  // A pivot of 0.5 leaves the centre in place; a pivot y of 0 moves it up by half the height.
  const eng::Vec3 centre = water.position() + eng::Vec3{(0.5f - sprite->pivot.x) * size.x, (0.5f - sprite->pivot.y) * size.y, 0};
  return {centre, size * 0.5f};
}
}  // namespace

void Buoyancy2D::FixedUpdate() {
  eng::Rigidbody* rb = rb_.get();
  const eng::Transform* water = currentWaterTransform.get();
  const eng::Collider* volume = water_.get();
  // In water only while the water's drawn bounds hold the body.
  triggered = rb && water && volume && DrawnBounds(*water, *volume).Contains(rb->position());
  if (!triggered) return;
  float height = water->localScale().y * 2.5f;
  if (raycastingDetection) {
    eng::RaycastHit hit;
    // Stays 0 when the ray finds no water, which puts the surface at the water's own position. A
    // hit 3 above that position gives 6, which the call to Lift halves back to 3.
    height = 0;
    if (eng::Physics::Raycast(rb->position(), {0, 1, 0}, hit, INFINITY, buoyancyDetectionLayers) && hit.collider &&
        hit.collider->gameObject().name() == "Water")
      height = (hit.point.y - water->position().y) * 2;
  }
  Lift(water->position().y + 0.5f * height);
}

}  // namespace sh
