#pragma once
// A slider: the joint's body moves only along the joint's y axis (secondaryAxis, in the joint
// object's local space) relative to the connected body, without turning, driven towards
// targetPosition.y by a spring-damper limited to maximumForce. Everything else is locked.
#include "engine/physics/Joint.h"

namespace eng {

struct JointDrive {
  float positionSpring = 0, positionDamper = 0;
  float maximumForce = 3.4028235e38f;
};

class ConfigurableJoint : public Joint {
 public:
  Vec3 secondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(Vec3 a) { secondaryAxis_ = a; MarkDirty(); }
  JointDrive yDrive() const { return yDrive_; }
  void SetYDrive(JointDrive d) { yDrive_ = d; }
  // Offset of this body along the slide axis from where the joint was built (y is used).
  Vec3 targetPosition() const { return targetPosition_; }
  void SetTargetPosition(Vec3 t) { targetPosition_ = t; }
  // Current offset along the slide axis and its rate.
  float translation() const;
  float translationSpeed() const;

 protected:
  b2Joint* Build() override;
  void BeforeStep(float dt) override;

 private:
  Vec3 secondaryAxis_{0, 1, 0};
  JointDrive yDrive_{};
  Vec3 targetPosition_{};
  float lastTarget_ = 0, lastK_ = -1, lastC_ = -1;
};

}  // namespace eng
