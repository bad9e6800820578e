#include "levels/ExplosiveBarrel.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "camera_fx/EffectsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

void ExplosiveBarrel::GetBulletDamage(const BulletDamageArgs&) { Detonate(); }

void ExplosiveBarrel::OnCollisionEnter(const eng::Collision& collision) {
  const eng::GameObject* other = collision.gameObject.get();
  if (!other || !eng::Layers::InMask(explosionStartMask, other->layer())) return;
  if (collision.relativeVelocity.magnitude() > minRelativeVelocity) Detonate();
}

ExplosionDamageArgs ExplosiveBarrel::DamageAt(float distance) const {
  const float reach = explosionRadius > 0 ? std::clamp(distance / explosionRadius, 0.f, 1.f) : 1.f;
  return {explosionDamage, distance, explosionDamage * std::clamp(1 - reach, 0.f, 1.f)};
}

namespace {

// The first damageable component of an object other than `except`.
IDamageable* DamageableOn(const eng::GameObject& object, const IDamageable* except) {
  for (const auto& component : object.components())
    if (IDamageable* d = eng::ComponentCast<IDamageable>(component.get()); d && d != except) return d;
  return nullptr;
}

}  // namespace

eng::Vec3 ExplosiveBarrel::LimitedPush(const eng::Rigidbody& body, eng::Vec3 push) const {
  if (!(maxBlastSpeed > 0)) return push;
  const eng::Vec3 v0 = body.velocity();
  const eng::Vec3 dv = push / body.mass();
  const float limit = std::max(maxBlastSpeed, v0.magnitude());
  if ((v0 + dv).sqrMagnitude() <= limit * limit) return push;
  // The share k of the push that brings the speed to the limit: |v0 + k dv| = limit.
  const float a = dv.sqrMagnitude(), b = eng::Vec3::Dot(v0, dv), c = v0.sqrMagnitude() - limit * limit;
  const float k = std::clamp((-b + std::sqrt(std::max(b * b - a * c, 0.f))) / a, 0.f, 1.f);
  return push * k;
}

void ExplosiveBarrel::Detonate() {
  if (detonated) return;
  detonated = true;
  const eng::Vec3 centre = transform().position();
  // One query finds what the blast reaches and whether a shield touches its circle at all. With
  // none there no ray is cast (each cast is a scene query of its own). Colliders found now may
  // belong to barrels that a chain below destroys: they are held weakly. The pushes read the
  // bodies as the query left them: nothing below moves a body's node (a barrel set off in the
  // chain takes its own body out of the world at once).
  const bool triggersReached = eng::Physics::queriesHitTriggers();
  const std::vector<eng::Collider*> found = eng::Physics::OverlapSphere(
      centre, explosionRadius, explosionMask | explosionBlockMask, eng::QueryTriggerInteraction::Collide);
  std::vector<eng::Ref<eng::Collider>> reached;
  reached.reserve(found.size());
  bool anyShield = false;
  for (eng::Collider* c : found) {
    const int layer = c->gameObject().layer();
    if (eng::Layers::InMask(explosionMask, layer) && (triggersReached || !c->isTrigger())) reached.emplace_back(c);
    if (eng::Layers::InMask(explosionBlockMask, layer) && !c->isTrigger()) anyShield = true;
  }
  OtherDamageArgs damageArgs;
  for (const auto& ref : reached) {
    eng::Collider* c = ref.get();
    if (!c) continue;
    eng::GameObject& object = c->gameObject();
    const eng::Vec3 offset = object.transform().position() - centre;
    const float distance = offset.magnitude();
    const eng::Vec3 dir = distance > 1e-5f ? offset / distance : eng::Vec3{};
    const bool shielded = anyShield && distance > 1e-5f &&
                          eng::Physics::Raycast(centre, dir, explosionRadius, explosionBlockMask,
                                                eng::QueryTriggerInteraction::Ignore);
    // Another barrel this close goes off with this one, below, and takes its body out of the
    // world at once: a push on it would never move it.
    ExplosiveBarrel* chained = distance < explosionChainRadius ? object.GetComponent<ExplosiveBarrel>() : nullptr;
    if (chained == this || (chained && chained->detonated)) chained = nullptr;
    if (!shielded) {
      eng::Rigidbody* rb = chained ? nullptr : object.GetComponent<eng::Rigidbody>();
      if (!rb && !chained) rb = c->attachedRigidbody();
      eng::Vec3 push, at;
      if (rb && !rb->isKinematic() &&
          rb->ExplosionPush(explosionForce, centre, explosionRadius, explosionUpwardsModifier, push, at))
        rb->AddForceAtPosition(LimitedPush(*rb, push), at, eng::ForceMode::Impulse);
      if (IDamageable* damageable = DamageableOn(object, this)) {
        // One record for the blast, its value rewritten for each object (the value does not
        // fit in the record's own room: a record of its own would allocate it every time).
        if (!damageArgs.argValue.has_value()) {
          damageArgs.type = typeid(ExplosionDamageArgs);
          damageArgs.argValue = ExplosionDamageArgs{};
        }
        *std::any_cast<ExplosionDamageArgs>(&damageArgs.argValue) = DamageAt(distance);
        damageable->GetOtherDamage(damageArgs);
      }
    }
    if (chained && !chained->detonated) chained->Detonate();
  }
  EffectsManager& fx = EffectsManager::instance();
  fx.PlaySoundOnce("explosion", {eng::Random::Range(0.4f, 0.5f), eng::Random::Range(0.8f, 1.2f)});
  fx.SummonParticle<ExplosionParticle>(centre, eng::Quat::identity());
  // Gone at once: a blown-up barrel takes no further part in this frame's physics.
  gameObject().SetActive(false);
  eng::Destroy(&gameObject());
}

}  // namespace sh
