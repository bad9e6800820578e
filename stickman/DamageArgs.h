#pragma once
// What can be hurt, and the records a hit carries.
#include <any>
#include <typeindex>

#include "engine/core/Collision.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
class Collider;
class Rigidbody;
class Transform;
}  // namespace eng

namespace sh {

enum class DamageType { collision = 0, bullet = 1, other = 2 };

struct CollisionDamageArgs {
  eng::Collision collision;
  eng::Ref<eng::GameObject> a;  // the hurt limb's object
  eng::Ref<eng::GameObject> b;  // the other object
};

// A ray-cast hit as a bullet reports it.
struct BulletHitInfo {
  eng::Vec3 point, normal;
  float distance = 0;
  eng::Ref<eng::Collider> collider;
  eng::Ref<eng::Rigidbody> rigidbody;
  eng::Ref<eng::Transform> transform;
};

struct BulletDamageArgs {
  BulletHitInfo hitInfo;
  float damage = 0;
  eng::Vec3 bulletDirection;
};

struct ExplosionDamageArgs {
  float mainDamage = 0;
  float distance = 0;
  float damage = 0;  // clamp01(1 - distance / radius) * mainDamage
};

struct OtherDamageArgs {
  std::type_index type = typeid(void);
  std::any argValue;
};

struct LimbCollisionDamage {
  float minDamage = 0, maxDamage = 0, damage = 0, damagePercent = 0;
};

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void GetCollisionDamage(const CollisionDamageArgs& args) = 0;
  virtual void GetBulletDamage(const BulletDamageArgs& args) = 0;
  virtual void GetOtherDamage(const OtherDamageArgs& args) = 0;
};

// How a limb flashes when hit.
struct DamageEffectParameters {
  float minCollisionDamageThreshold = 0;
  float maxCollisionDamage = 0;
  eng::Color maxDamageColor{0, 0, 0, 0};
  eng::Color normalLimbColor{0, 0, 0, 0};
  eng::AnimationCurve colorLerpCurve;
};

}  // namespace sh
