#pragma once
// A hinge about Z between the joint's body and its connected body (or the world), with limits,
// a motor and a spring in degrees. The spring runs as a torque-limited servo on Box2D's revolute
// motor, so it is solved together with the rest of a joint chain and holds at any stiffness.
#include "engine/physics/Joint.h"

namespace eng {

class HingeJoint : public Joint {
 public:
  bool useSpring() const { return useSpring_; }
  void SetUseSpring(bool on) { useSpring_ = on; }
  JointSpring spring() const { return spring_; }
  void SetSpring(JointSpring s) { spring_ = s; }
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointLimits limits() const { return limits_; }
  void SetLimits(JointLimits l);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on) { useMotor_ = on; }
  JointMotor motor() const { return motor_; }
  void SetMotor(JointMotor m) { motor_ = m; }

  // Angle of this body relative to the connected body about the axis, in degrees, 0 where the
  // joint was built; and its rate in degrees per second. With limits on, the limits act on the
  // short way round: a body placed a whole turn off (body angles are set one by one, each
  // wrapped into a half turn either side of zero) is not pushed the long way to its limit.
  float angle() const;
  float velocity() const;

 protected:
  b2Joint* Build() override;
  void BeforeStep(float dt) override;

 private:
  void ApplyLimits();
  // Keeps Box2D's raw joint angle within half a turn of the limits' middle.
  void KeepNearLimits();
  float lastTarget_ = 0, lastK_ = -1, lastC_ = -1;
  bool useSpring_ = false, useLimits_ = false, useMotor_ = false;
  JointSpring spring_{};
  JointLimits limits_{};
  JointMotor motor_{};
};

}  // namespace eng
