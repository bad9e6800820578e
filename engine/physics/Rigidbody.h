#pragma once
// A dynamic or kinematic body in the play plane. It moves in X and Y and turns about Z only;
// its colliders are the colliders on its object and on descendants that have no body of their own.
// The body is created lazily, so every setting can be written right after AddComponent.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class b2Body;

namespace eng {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,          // mass x length / s^2, over the step
  Impulse,        // mass x length / s, at once
  Acceleration,   // length / s^2, over the step, whatever the mass
  VelocityChange  // length / s, at once, whatever the mass
};

// Bit flags; combine with | (RigidbodyConstraints::FreezeRotationZ | RigidbodyConstraints::FreezePositionX).
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) & static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

enum class RigidbodyInterpolation { None, Interpolate };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);  // clamped to at least 1e-7
  // Local centre of mass; computed from the colliders until set.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 worldCenterOfMass() const;
  // Moment of inertia about Z at the centre of mass (from the colliders, scaled to the mass).
  float inertia() const;

  // Pose of the body (the last simulated one, not the drawn one).
  Vec3 position() const;
  Quat rotation() const;
  void SetPosition(Vec3 p);   // teleport
  void SetRotation(Quat q);   // teleport

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  // Radians per second; only z is used.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radiansPerSecond);

  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  // Position z and rotations x, y are always frozen in the plane; x, y and rotation z on request.
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  RigidbodyInterpolation interpolation() const { return interpolation_; }
  void SetInterpolation(RigidbodyInterpolation i) { interpolation_ = i; }
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool d);
  // Continuous collision against other moving bodies (Box2D bullets); static ground always is.
  bool continuousCollision() const { return bullet_; }
  void SetContinuousCollision(bool on);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  // Only z is used.
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force) { AddTorque(torque, mode); }
  void AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
  // A push away from `center` that falls off linearly to zero at `radius` (measured to the
  // closest point of the body's colliders, or to its centre of mass without colliders). The
  // upwards modifier lowers the apparent centre by that much. radius 0 means no fall-off.
  void AddExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // The push AddExplosionForce gives (in the units of `force`) and the point it acts at, for a
  // caller that weighs the push before applying it with AddForceAtPosition; false when the body
  // is out of reach or cannot be pushed. It reads the bodies and shapes as the last step, query
  // or Physics::SyncTransforms left them (a blast pushing many bodies after its one query pays
  // for no pass over the world per body): sync first where nodes were moved since.
  bool ExplosionPush(float force, Vec3 center, float radius, float upwardsModifier, Vec3& push, Vec3& at) const;

  // Kinematic bodies travel to the pose over the next step (pushing what they meet);
  // dynamic bodies are teleported.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  Vec3 GetPointVelocity(Vec3 worldPoint) const;
  Vec3 GetRelativePointVelocity(Vec3 localPoint) const;

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  // The colliders currently feeding this body.
  std::vector<Collider*> attachedColliders() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal to the physics layer.
  b2Body* b2body() const { return body_; }
  b2Body* EnsureBody() const;

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  friend class Collider;
  friend class Joint;
  friend class HingeJoint;
  friend class ConfigurableJoint;
  friend class WheelCollider;
  void CreateBody() const;
  void DestroyBody();
  void ApplyMass() const;
  void ApplyFlags() const;

  float mass_ = 1;
  Vec3 centerOfMass_{};
  bool customCenter_ = false;
  float maxAngularVelocity_ = 7;
  float drag_ = 0, angularDrag_ = 0.05f;
  bool useGravity_ = true, isKinematic_ = false, detectCollisions_ = true, bullet_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationY;
  RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;

  // Box2D state; mutable because reading a lazily created body is still a read.
  mutable b2Body* body_ = nullptr;
  mutable float inertia_ = 0;  // about the centre of mass
  mutable bool massDirty_ = true;
  std::vector<Ref<Collider>> colliders_;  // kept in step with the colliders' own link

  // Pose tracking for teleports and interpolation.
  struct Pose {
    float x = 0, y = 0, angle = 0;
  };
  mutable Pose prev_, cur_;
  Vec3 preVelocity_{};  // before the last step, for contact reports
  Vec3 pendingVelocity_{};
  float pendingAngular_ = 0;
  float frozenX_ = 0, frozenY_ = 0;
  mutable Quat tilt_{};  // the part of the node's rotation that is not about Z, fixed at creation
  mutable float z_ = 0;
  mutable uint64_t syncedStamp_ = 0;
  // The pose the physics passes last wrote into the node and the node's stamp right after: while
  // both still hold, writing that pose again would change no number, so the write is left out
  // (a resting or frozen body then costs its node nothing).
  mutable Pose shown_;
  mutable uint64_t shownStamp_ = 0;
  mutable bool shownValid_ = false;
  mutable int depth_ = 0;
  bool hasMoveTarget_ = false, hasMoveRotation_ = false;
  Vec3 moveTarget_{};
  float moveAngle_ = 0;
};

}  // namespace eng
