#pragma once
// A barrel that explodes when something of `explosionStartMask` hits it faster than
// `minRelativeVelocity` or a bullet hits it. The explosion pushes and hurts what it reaches within
// `explosionRadius` unless something of `explosionBlockMask` stands between, and sets off every
// other barrel closer than `explosionChainRadius` at once (shielded or not), depth first.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "stickman/DamageArgs.h"

namespace sh {

class ExplosiveBarrel : public eng::Component, public IDamageable {
 public:
  float explosionDamage = 5;
  float explosionForce = 0;
  float explosionRadius = 0;
  float explosionChainRadius = 3;
  float explosionUpwardsModifier = 0;
  eng::LayerMask explosionMask = 0;
  eng::LayerMask explosionBlockMask = 0;
  eng::LayerMask explosionStartMask = 0;
  float minRelativeVelocity = 5;
  bool detonated = false;

  // Damage: only bullets set the barrel off.
  void GetCollisionDamage(const CollisionDamageArgs&) override {}
  void GetBulletDamage(const BulletDamageArgs& args) override;
  void GetOtherDamage(const OtherDamageArgs&) override {}

  void OnCollisionEnter(const eng::Collision& collision) override;
  void Detonate();

  // The damage at `distance` from the centre: linear from explosionDamage to 0 at the radius.
  ExplosionDamageArgs DamageAt(float distance) const;
};

}  // namespace sh
