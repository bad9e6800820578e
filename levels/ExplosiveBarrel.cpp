#include "levels/ExplosiveBarrel.h"

#include <algorithm>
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

void ExplosiveBarrel::Detonate() {
  if (detonated) return;
  detonated = true;
  const eng::Vec3 centre = transform().position();
  // Colliders found now may belong to barrels that a chain below destroys: hold them weakly.
  std::vector<eng::Ref<eng::Collider>> reached;
  for (eng::Collider* c : eng::Physics::OverlapSphere(centre, explosionRadius, explosionMask)) reached.emplace_back(c);
  // A ray of the explosion's reach can only be stopped by a shield that touches its circle: with
  // none there, no ray is cast (each cast is a scene query of its own).
  const bool anyShield = explosionBlockMask != 0 &&
                         !eng::Physics::OverlapSphere(centre, explosionRadius, explosionBlockMask,
                                                      eng::QueryTriggerInteraction::Ignore)
                              .empty();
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
    if (!shielded) {
      eng::Rigidbody* rb = object.GetComponent<eng::Rigidbody>();
      if (!rb) rb = c->attachedRigidbody();
      if (rb && !rb->isKinematic())
        rb->AddExplosionForce(explosionForce, centre, explosionRadius, explosionUpwardsModifier, eng::ForceMode::Impulse);
      for (const auto& component : object.components())
        if (auto* damageable = dynamic_cast<IDamageable*>(component.get()); damageable && damageable != this) {
          OtherDamageArgs args;
          args.type = typeid(ExplosionDamageArgs);
          args.argValue = DamageAt(distance);
          damageable->GetOtherDamage(args);
          break;
        }
    }
    ExplosiveBarrel* barrel = object.GetComponent<ExplosiveBarrel>();
    if (barrel && barrel != this && !barrel->detonated && distance < explosionChainRadius) barrel->Detonate();
  }
  EffectsManager& fx = EffectsManager::instance();
  fx.PlaySoundOnce("explosion", {eng::Random::Range(0.4f, 0.5f), eng::Random::Range(0.8f, 1.2f)});
  fx.SummonParticle<ExplosionParticle>(centre, eng::Quat::identity());
  // Gone at once: a blown-up barrel takes no further part in this frame's physics.
  gameObject().SetActive(false);
  eng::Destroy(&gameObject());
}

}  // namespace sh
