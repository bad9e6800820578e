#pragma once
// Level 16's giant swinging a cage: the cage's anchor body follows the giant's animated hand every
// physics step; a stickman entering the cage stops the giant, completes the level goal and the
// door swings shut.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Collider;
class Rigidbody;
}  // namespace eng

namespace sh {

class GiantCage : public eng::Component {
 public:
  eng::Ref<eng::Transform> cageAnchorTarget;
  eng::Ref<eng::Rigidbody> cageAnchor;
  eng::Vec3 anchorPosOffset{};
  eng::LayerMask stickmanMask = 0;
  bool activated = false;
  eng::Ref<eng::Transform> cageDoor;
  float animSpeed = 1;
  float startLocRotation = 0, endLocRotation = 0;  // degrees about z
  eng::Ref<eng::Animator> giantStickmanAnim;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter(eng::Collider& other) override;
  bool doorClosed() const { return doorClosed_; }

 private:
  eng::Routine CloseDoor();
  bool doorClosed_ = false;
};

}  // namespace sh
