#include "levels/Buoyancy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "stickman/StickmanPhysicsController.h"

namespace sh {

float BuoyancyLift(float factor, float& sinking, float damper, float y, float surface, float vy) {
  if (sinking <= 0) {
    eng::LogWarning("<color=blue>Buoyancy physics</color> Sinking parameter cannot be 0 or less. Changing it to a minimal value");
    sinking = 0.01f;
  }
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

void Buoyancy::Start() {
  rb_ = GetComponent<eng::Rigidbody>();
  if (!rb_) {
    eng::LogWarning("Buoyancy on '", gameObject().name(), "' has no rigid body to lift");
    return;
  }
  rb_->SetCenterOfMass(centerOfMass);
  center = -centerOfMass;
}

void Buoyancy::OnTriggerStay(eng::Collider& other) {
  if (currentWaterTransform || !IsWater(other)) return;
  currentWaterTransform = &other.transform();
  water_ = &other;
  triggered = true;
}

void Buoyancy::OnTriggerExit(eng::Collider& other) {
  if (water_.get() != &other) return;
  currentWaterTransform.reset();
  water_.reset();
  triggered = false;
}

void Buoyancy::FixedUpdate() {
  eng::Rigidbody* rb = rb_.get();
  const eng::Transform* water = currentWaterTransform.get();
  if (!water && triggered) triggered = false;  // the water is gone
  if (!triggered || !rb) return;
  const eng::Vec3 p = rb->position() + rb->rotation() * center;
  const float surface = water->position().y + 0.5f * water->localScale().y;
  const float k = BuoyancyLift(factor, sinking, damper, p.y, surface, rb->velocity().y);
  if (k != 0) rb->AddForceAtPosition(eng::Physics::gravity() * -k, p, eng::ForceMode::Force);
}

void Buoyancy2D::Start() {
  rb_ = GetComponent<eng::Rigidbody>();
  if (!rb_) {
    eng::LogWarning("Buoyancy2D on '", gameObject().name(), "' has no rigid body to lift");
    return;
  }
  rb_->SetCenterOfMass(centerOfMass);
  center = -centerOfMass;
}

void Buoyancy2D::OnTriggerEnter(eng::Collider& other) {
  if (currentWaterTransform || !Buoyancy::IsWater(other)) return;
  currentWaterTransform = &other.transform();
  water_ = &other;
}

void Buoyancy2D::OnTriggerExit(eng::Collider& other) {
  if (water_.get() != &other) return;
  currentWaterTransform.reset();
  water_.reset();
  triggered = false;
}

void Buoyancy2D::FixedUpdate() {
  eng::Rigidbody* rb = rb_.get();
  const eng::Transform* water = currentWaterTransform.get();
  const eng::Collider* volume = water_.get();
  // In water only while the water's bounds hold the body.
  triggered = rb && water && volume && volume->bounds().Contains(rb->position());
  if (!triggered) return;
  float height = water->localScale().y * 2.5f;
  if (raycastingDetection) {
    eng::RaycastHit hit;
    height = 0;
    if (eng::Physics::Raycast(rb->position(), {0, 1, 0}, hit, INFINITY, buoyancyDetectionLayers) && hit.collider &&
        hit.collider->gameObject().name() == "Water")
      height = (hit.point.y - water->position().y) * 2;
  }
  const float surface = water->position().y + 0.5f * height;
  const eng::Vec3 p = rb->position() + rb->rotation() * center;
  const float k = BuoyancyLift(factor, sinking, damper, p.y, surface, rb->velocity().y);
  if (k == 0) return;
  const eng::Vec3 lift = eng::Physics::gravity() * -k;
  rb->AddForceAtPosition({lift.x, lift.y, 0}, {p.x, p.y, rb->position().z}, eng::ForceMode::Force);
}

}  // namespace sh
