/*
 * Copies a hinge joint's settings out of a live joint, into a holder that keeps them, or onto a
 * new joint. GetSettings is the one place that reads the joint, and the holder is filled from its
 * result. The small structs mirror the engine's limits, motor and spring and convert both ways, so
 * a field added to one of them must be added in its constructor and its getter alike.
 */
#include "stickman/HingeJointUtils.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace sh {

JointLimitsStruct::JointLimitsStruct(const eng::JointLimits& l)
    : min(l.min), max(l.max), bounciness(l.bounciness), bounceMinVelocity(l.bounceMinVelocity),
      contactDistance(l.contactDistance) {}

// Converting limits to the struct and back gives the same five values.
eng::JointLimits JointLimitsStruct::GetJointLimit() const {
  eng::JointLimits l;
  l.min = min;
  l.max = max;
  l.bounciness = bounciness;
  l.bounceMinVelocity = bounceMinVelocity;
  l.contactDistance = contactDistance;
  return l;
}

JointMotorStruct::JointMotorStruct(const eng::JointMotor& m)
    : force(m.force), freeSpin(m.freeSpin), targetVelocity(m.targetVelocity) {}

eng::JointMotor JointMotorStruct::GetJointMotor() const {
  eng::JointMotor m;
  m.force = force;
  m.freeSpin = freeSpin;
  m.targetVelocity = targetVelocity;
  return m;
}

JointSpringStruct::JointSpringStruct(const eng::JointSpring& s)
    : damper(s.damper), spring(s.spring), targetPosition(s.targetPosition) {}

eng::JointSpring JointSpringStruct::GetJointSpring() const {
  eng::JointSpring s;
  s.damper = damper;
  s.spring = spring;
  s.targetPosition = targetPosition;
  return s;
}

// Besides the settings this takes a snapshot of the joint's momentary state: angle, velocity,
// current force and current torque.
HingeJointSettings HingeJointUtils::GetSettings(const eng::HingeJoint& j) {
  HingeJointSettings s;
  s.anchor = j.anchor();
  s.angle = j.angle();
  s.autoConfigureConnectedAnchor = j.autoConfigureConnectedAnchor();
  s.axis = j.axis();
  s.breakForce = j.breakForce();
  s.breakTorque = j.breakTorque();
  s.connectedAnchor = j.connectedAnchor();
  s.connectedBody = j.connectedBody();
  s.connectedMassScale = j.connectedMassScale();
  s.currentForce = j.currentForce();
  s.currentTorque = j.currentTorque();
  s.enablePreprocessing = j.enablePreprocessing();
  s.enableCollision = j.enableCollision();
  s.limits = j.limits();
  s.massScale = j.massScale();
  s.motor = j.motor();
  s.spring = j.spring();
  s.useLimits = j.useLimits();
  s.useMotor = j.useMotor();
  s.useSpring = j.useSpring();
  s.velocity = j.velocity();
  return s;
}

// Overwrites every field listed here, so nothing of an earlier joint remains in them. Limits,
// motor and spring go through their mirror structs; the rest is assigned directly.
void HingeJointUtils::WriteSettingsToAsset(HingeJointSettingsHolder& h, const eng::HingeJoint& j) {
  const HingeJointSettings s = GetSettings(j);
  h.anchor = s.anchor;
  h.angle = s.angle;
  h.autoConfigureConnectedAnchor = s.autoConfigureConnectedAnchor;
  h.axis = s.axis;
  h.breakForce = s.breakForce;
  h.breakTorque = s.breakTorque;
  h.connectedAnchor = s.connectedAnchor;
  h.connectedBody = s.connectedBody;
  h.connectedMassScale = s.connectedMassScale;
  h.currentForce = s.currentForce;
  h.currentTorque = s.currentTorque;
  h.enablePreprocessing = s.enablePreprocessing;
  h.enableCollision = s.enableCollision;
  h.limits = JointLimitsStruct(s.limits);
  h.massScale = s.massScale;
  h.motor = JointMotorStruct(s.motor);
  h.spring = JointSpringStruct(s.spring);
  h.useLimits = s.useLimits;
  h.useMotor = s.useMotor;
  h.useSpring = s.useSpring;
  h.velocity = s.velocity;
}

// Adds a new joint on each call, even if the target already has one; the target object owns it and
// the caller gets a reference. Angle, velocity, current force and current torque are not written,
// since they result from the simulation. The connected body is the one in the settings, so a joint
// built on a copied object still connects to the source's partner unless the caller changes it
// first.
eng::HingeJoint& HingeJointUtils::GetJoint(eng::GameObject& target, const HingeJointSettings& s) {
  auto& j = target.AddComponent<eng::HingeJoint>();
  j.SetAnchor(s.anchor);
  j.SetAutoConfigureConnectedAnchor(s.autoConfigureConnectedAnchor);
  j.SetAxis(s.axis);
  j.SetBreakForce(s.breakForce);
  j.SetBreakTorque(s.breakTorque);
  j.SetConnectedAnchor(s.connectedAnchor);
  j.SetConnectedBody(s.connectedBody);
  j.SetConnectedMassScale(s.connectedMassScale);
  j.SetEnablePreprocessing(s.enablePreprocessing);
  j.SetEnableCollision(s.enableCollision);
  j.SetLimits(s.limits);
  j.SetMassScale(s.massScale);
  j.SetMotor(s.motor);
  j.SetSpring(s.spring);
  // The use flags come last, when the limits, motor and spring they switch on already hold their
  // values.
  j.SetUseLimits(s.useLimits);
  j.SetUseMotor(s.useMotor);
  j.SetUseSpring(s.useSpring);
  return j;
}

}  // namespace sh
