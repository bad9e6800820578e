#pragma once
// The common part of joints: the joint's own Rigidbody (on its object) tied to a connected body
// or to the world. Settings can be written at any time; the Box2D joint is (re)built before the
// next step when a structural setting changes. A joint whose reaction exceeds its break force or
// break torque calls OnJointBreak(force) on both objects and removes itself.
#include <limits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"

class b2Joint;

namespace eng {

class Rigidbody;
class PhysicsWorld;

// A spring towards a target: spring in torque per radian (force per unit for linear drives),
// damper in torque per radian per second, target in degrees.
struct JointSpring {
  float spring = 0, damper = 0, targetPosition = 0;
};

// Angle limits in degrees. Bounciness is kept for the settings table; Box2D limits do not bounce.
struct JointLimits {
  float min = 0, max = 0, bounciness = 0;
  float bounceMinVelocity = 0, contactDistance = 0;
};

// Target speed in degrees per second and the largest torque used to reach it. With freeSpin the
// motor only drives, never brakes.
struct JointMotor {
  float targetVelocity = 0, force = 0;
  bool freeSpin = false;
};

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  // Empty means the world.
  Ref<Rigidbody> connectedBody() const { return connectedBody_; }
  void SetConnectedBody(Ref<Rigidbody> body);
  // In the joint object's local space.
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(Vec3 a);
  // In the connected body's local space (world space without one); computed from the anchor
  // when the joint is built while autoConfigureConnectedAnchor is on.
  Vec3 connectedAnchor() const;
  void SetConnectedAnchor(Vec3 a);
  bool autoConfigureConnectedAnchor() const { return autoConfigure_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  // The hinge axis: +Z or -Z in the plane (the sign of z decides; other values count as +Z).
  Vec3 axis() const { return axis_; }
  void SetAxis(Vec3 a);
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float f) { breakForce_ = f; }
  float breakTorque() const { return breakTorque_; }
  void SetBreakTorque(float t) { breakTorque_ = t; }
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // Kept for the settings table; Box2D solves both bodies with their own masses.
  float massScale() const { return massScale_; }
  void SetMassScale(float s) { massScale_ = s; }
  float connectedMassScale() const { return connectedMassScale_; }
  void SetConnectedMassScale(float s) { connectedMassScale_ = s; }
  bool enablePreprocessing() const { return enablePreprocessing_; }
  void SetEnablePreprocessing(bool on) { enablePreprocessing_ = on; }

  // Reaction of the last step on the connected body side.
  Vec3 currentForce() const;
  Vec3 currentTorque() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Internal to the physics layer.
  b2Joint* b2joint() const { return joint_; }
  void MarkDirty();

 protected:
  friend class PhysicsWorld;
  friend struct PhysicsWorld::Impl;
  virtual b2Joint* Build() = 0;      // creates the Box2D joint between ready bodies
  virtual void BeforeStep(float) {}  // drives and springs
  void Release();
  float axisSign() const { return axis_.z < 0 ? -1.f : 1.f; }

  Ref<Rigidbody> connectedBody_;
  bool hadConnectedBody_ = false;
  Vec3 anchor_{}, connectedAnchor_{};
  bool autoConfigure_ = true;
  Vec3 axis_{0, 0, 1};
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  float massScale_ = 1, connectedMassScale_ = 1;
  bool enablePreprocessing_ = true;

  b2Joint* joint_ = nullptr;
  bool dirty_ = true;
  bool registered_ = false;
  bool broken_ = false;
};

}  // namespace eng
