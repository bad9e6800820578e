#pragma once
// A barrel that explodes when something of `explosionStartMask` hits it faster than
// `minRelativeVelocity` or a bullet hits it. The explosion pushes and hurts what it reaches within
// `explosionRadius` unless something of `explosionBlockMask` stands between, and sets off every
// other barrel closer than `explosionChainRadius` at once (shielded or not), depth first.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "stickman/DamageArgs.h"

namespace eng {
class Rigidbody;
}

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
  // The fastest a blast sends a body off (m/s): the push is cut to reach at most this speed, or
  // the speed the body had if that was more. The full impulse alone would throw a forearm (a
  // ninth of the chest's mass) nine times as fast as the chest, and every barrel of a chain
  // pushes again. 0 leaves the push whole.
  float maxBlastSpeed = 40;
  bool detonated = false;

  // Damage: only bullets set the barrel off.
  void GetCollisionDamage(const CollisionDamageArgs&) override {}
  void GetBulletDamage(const BulletDamageArgs& args) override;
  void GetOtherDamage(const OtherDamageArgs&) override {}

  void OnCollisionEnter(const eng::Collision& collision) override;
  void Detonate();

  // The damage at `distance` from the centre: linear from explosionDamage to 0 at the radius.
  ExplosionDamageArgs DamageAt(float distance) const;
  // `push` (an impulse) cut as maxBlastSpeed says for `body`.
  eng::Vec3 LimitedPush(const eng::Rigidbody& body, eng::Vec3 push) const;
};

}  // namespace sh
