#pragma once
// A piston that punches its head out along its joint's y axis (a spring drive toward
// targetExtensionLength) when the head is hit or when used, and pulls it back to
// startExtensionLength by itself after autoReturnDelay. While a return is pending it ignores every
// request. The rod is stretched between base and head every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Collider;
class ConfigurableJoint;
class Rigidbody;
}  // namespace eng

namespace sh {

class Piston : public eng::Component {
 public:
  float startExtensionLength = 0;
  float targetExtensionLength = 3;
  float extensionForce = 750;
  float extensionSmooth = 100;
  float maxForce = 3.4028235e38f;
  float extensionUseDelay = 0.5f;
  bool activateOnCollision = true;
  bool autoReturnAfterExtension = true;
  float autoReturnDelay = 3;
  bool isAutoReturning = false;
  float lastExtendTime = -3.4028235e38f;
  eng::Ref<eng::Rigidbody> pistonHead, pistonBase;
  eng::Ref<eng::ConfigurableJoint> pistonJoint;
  eng::Ref<eng::Collider> pistonHeadCollider, pistonRodCollider, pistonBaseCollider;
  eng::Ref<eng::Transform> pistonRodT, pistonBaseT, pistonHeadT;
  eng::Vec3 startPistonRodLocalScale{1, 1, 1};
  bool isUsed = false;

  void Awake() override;
  void Update() override;

  void ExtendPiston(bool extend);
  void OnPistonHeadCollision();
  void StartUse();
  void StopUse();
  bool IsUsed() const { return isUsed; }
  // Punches so far (tests and tools).
  int punches() const { return punches_; }

 private:
  void SetTarget(float extension);
  int punches_ = 0;
};

}  // namespace sh
