#pragma once
// What a contact or trigger call tells a component. The physics layer fills these; the core only
// declares them so that any component can handle contacts.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vec3 point;
  Vec3 normal;  // from the other collider towards this one
  float separation = 0;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  Ref<Collider> collider;        // the other collider
  Ref<Collider> thisCollider;    // ours
  Ref<GameObject> gameObject;    // the other collider's object
  Ref<Rigidbody> rigidbody;      // the other collider's body, if any
  Vec3 relativeVelocity;         // other minus ours, before the solve
  Vec3 impulse;                  // total impulse applied this step (on us)
  std::vector<ContactPoint> contacts;
  int contactCount() const { return static_cast<int>(contacts.size()); }
  ContactPoint GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
};

}  // namespace eng
