#pragma once
// The in-world arrow that aims the dismount: it swings while the button is held, freezes on
// release, and hands its angle to the game controller when a wheel breaks.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sh {

class DismountArrow : public eng::Component {
 public:
  eng::Ref<eng::GameObject> root;            // moved to the followed point and rotated
  eng::Ref<eng::GameObject> graphicsHolder;  // shown while the arrow is in use
  eng::Ref<eng::Transform> target;           // the vehicle's follow point
  eng::Vec3 followPositionOffset{0, 1.5f, 0};
  float progress = 0;
  float progressSpeed = 3.f;  // radians per second of the swing's phase
  float minAngle = 0, maxAngle = 90;
  std::function<float(float)> progressCounter;
  bool rotating = false;
  bool followTargetBeforeCollision = false;
  float rawProgress = 4.712389f;
  float rotateStartTime = 0;
  bool releasedBeforeTimeThreshold = false;
  float rotateMinTimeThreshold = 0.2f;
  float chosenAngle = 0;
  float chosenProgress = 0;
  bool rotationStarted = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void StartRotate(eng::Transform& followTarget);
  void SelectDirection();
  void OnWheelsCollision();
  bool EndRotateForcedCallback();
  void SetDirectionProgress(float p);
  eng::Quat GetProgressArrowRotation() const { return RotationAt(progress); }
  eng::Quat RotationAt(float p) const;

 private:
  eng::SubscriptionId wheelSubscription_ = 0;
  void FollowTarget();
  void SetShown(bool shown);
};

}  // namespace sh
