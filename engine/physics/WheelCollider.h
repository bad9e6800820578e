#pragma once
// A wheel on a Rigidbody, simulated by a ray cast: the suspension pushes the body up along the
// wheel node's up axis, the tyre turns motor and brake torque into a push along the ground.
// Positive motor torque drives towards the wheel node's +X. The wheel adds no mass to the body,
// and removing it leaves the body as it is.
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"

namespace eng {

// Tyre grip against slip: rising to extremumValue at extremumSlip, settling at asymptoteValue
// from asymptoteSlip on, all scaled by stiffness. Values are friction coefficients.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f, extremumValue = 1, asymptoteSlip = 0.8f, asymptoteValue = 0.5f;
  float stiffness = 1;
  float Evaluate(float slip) const;
  // Largest grip at this slip: the peak up to extremumSlip, falling to the asymptote after it.
  float Capacity(float slip) const;
};

struct WheelHit {
  Vec3 point, normal, forwardDir, sidewaysDir;
  float force = 0;  // suspension force of the last step
  float forwardSlip = 0, sidewaysSlip = 0;
  Collider* collider = nullptr;  // valid for this frame only
};

class WheelCollider : public Collider {
 public:
  // Wheel centre at full compression, in the node's local space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c) { center_ = c; }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r; }
  float mass() const { return mass_; }
  void SetMass(float m) { mass_ = m; }
  // Travel of the suspension below the centre.
  float suspensionDistance() const { return suspensionDistance_; }
  void SetSuspensionDistance(float d) { suspensionDistance_ = d; }
  // Spring force per unit of travel, damper per unit of speed; target 0..1 is the rest point
  // along the travel (1 fully extended, 0 fully compressed).
  JointSpring suspensionSpring() const { return suspensionSpring_; }
  void SetSuspensionSpring(JointSpring s) { suspensionSpring_ = s; }
  // Where the wheel's forces act, measured up from the bottom of the wheel.
  float forceAppPointDistance() const { return forceAppPointDistance_; }
  void SetForceAppPointDistance(float d) { forceAppPointDistance_ = d; }
  float motorTorque() const { return motorTorque_; }
  void SetMotorTorque(float t) { motorTorque_ = t; }
  float brakeTorque() const { return brakeTorque_; }
  void SetBrakeTorque(float t) { brakeTorque_ = t; }
  WheelFrictionCurve forwardFriction() const { return forwardFriction_; }
  void SetForwardFriction(WheelFrictionCurve c) { forwardFriction_ = c; }
  // Kept for the settings table: nothing slides sideways in the plane.
  WheelFrictionCurve sidewaysFriction() const { return sidewaysFriction_; }
  void SetSidewaysFriction(WheelFrictionCurve c) { sidewaysFriction_ = c; }
  float wheelDampingRate() const { return wheelDampingRate_; }
  void SetWheelDampingRate(float r) { wheelDampingRate_ = r; }

  // World pose of the wheel: on its suspension, turned by its spin.
  void GetWorldPose(Vec3& position, Quat& rotation) const;
  float rpm() const;
  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;

  bool hasShapes() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void BuildShapes(physics_detail::ShapeList&, const physics_detail::Frame2&) const override {}

  // Internal: one step of suspension and tyre before the world step.
  void Simulate(float dt);

 private:
  Vec3 center_{};
  float radius_ = 0.5f, mass_ = 20, suspensionDistance_ = 0.3f;
  JointSpring suspensionSpring_{35000, 4500, 0.5f};
  float forceAppPointDistance_ = 0;
  float motorTorque_ = 0, brakeTorque_ = 0, wheelDampingRate_ = 0.25f;
  WheelFrictionCurve forwardFriction_{0.4f, 1, 0.8f, 0.5f, 1};
  WheelFrictionCurve sidewaysFriction_{0.2f, 1, 0.5f, 0.75f, 1};

  // Simulation state.
  bool grounded_ = false;
  float extension_ = -1;  // current travel below the centre; -1 before the first step
  float spin_ = 0;        // radians per second, positive when rolling towards +X
  float spinAngle_ = 0;   // radians
  WheelHit hit_{};
  Ref<Collider> hitCollider_;
};

}  // namespace eng
