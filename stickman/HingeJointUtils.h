#pragma once
// A value snapshot of a hinge joint's settings, and the operations that read a joint into it and
// build a new joint from it (used to pin a rider to a vehicle).
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/HingeJoint.h"

namespace eng {
class GameObject;
class Rigidbody;
}  // namespace eng

namespace sh {

struct JointLimitsStruct {
  float min = 0, max = 0, bounciness = 0, bounceMinVelocity = 0, contactDistance = 0;
  JointLimitsStruct() = default;
  explicit JointLimitsStruct(const eng::JointLimits& l);
  eng::JointLimits GetJointLimit() const;
};

struct JointMotorStruct {
  float force = 0;
  bool freeSpin = false;
  float targetVelocity = 0;
  JointMotorStruct() = default;
  explicit JointMotorStruct(const eng::JointMotor& m);
  eng::JointMotor GetJointMotor() const;
};

struct JointSpringStruct {
  float damper = 0, spring = 0, targetPosition = 0;
  JointSpringStruct() = default;
  explicit JointSpringStruct(const eng::JointSpring& s);
  eng::JointSpring GetJointSpring() const;
};

// `angle`, `currentForce`, `currentTorque` and `velocity` are readings, never applied.
struct HingeJointSettings {
  eng::Vec3 anchor;
  float angle = 0;
  bool autoConfigureConnectedAnchor = true;
  eng::Vec3 axis{0, 0, 1};
  float breakForce = INFINITY;
  float breakTorque = INFINITY;
  eng::Vec3 connectedAnchor;
  eng::Ref<eng::Rigidbody> connectedBody;
  float connectedMassScale = 1;
  eng::Vec3 currentForce;
  eng::Vec3 currentTorque;
  bool enablePreprocessing = true;
  bool enableCollision = false;
  eng::JointLimits limits;
  float massScale = 1;
  eng::JointMotor motor;
  eng::JointSpring spring;
  bool useLimits = false, useMotor = false, useSpring = false;
  float velocity = 0;
};

// The stored form, with value records for limits, motor and spring.
struct HingeJointSettingsHolder {
  eng::Vec3 anchor;
  float angle = 0;
  bool autoConfigureConnectedAnchor = true;
  eng::Vec3 axis{0, 0, 1};
  float breakForce = INFINITY;
  float breakTorque = INFINITY;
  eng::Vec3 connectedAnchor;
  eng::Ref<eng::Rigidbody> connectedBody;
  float connectedMassScale = 1;
  eng::Vec3 currentForce;
  eng::Vec3 currentTorque;
  bool enablePreprocessing = true;
  bool enableCollision = false;
  JointLimitsStruct limits;
  float massScale = 1;
  JointMotorStruct motor;
  JointSpringStruct spring;
  bool useLimits = false, useMotor = false, useSpring = false;
  float velocity = 0;
};

// One joint that pins a named stickman limb to a named vehicle part.
struct JointConnection {
  std::string vehiclePartName;
  std::string stickmanLimbName;
  HingeJointSettings jointSettings;
};

class HingeJointUtils {
 public:
  static HingeJointSettings GetSettings(const eng::HingeJoint& hingeJoint);
  static void WriteSettingsToAsset(HingeJointSettingsHolder& holder, const eng::HingeJoint& hingeJoint);
  // A new hinge joint on the target's object, set from the settings.
  static eng::HingeJoint& GetJoint(eng::GameObject& target, const HingeJointSettings& settings);
};

}  // namespace sh
