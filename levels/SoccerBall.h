#pragma once
// Level 5's ball and goal. The ball waits kinematic on its plinth until a stickman touches it or
// enters its trigger; then (after `activationDelay`) it falls and rolls under physics and the camera
// follows it. The goal completes the level goal, frames the ball and slows time at every entry of
// the object named "SoccerBall".
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Collider;
class Rigidbody;
}  // namespace eng

namespace sh {

class SoccerBall : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody> ballRB;
  eng::LayerMask activateMask = 0;
  float activationDelay = 0;
  bool focusCameraAfterActivate = true;
  bool activated = false;
  eng::Ref<eng::Collider> triggerCollider;

  void OnCollisionEnter(const eng::Collision& collision) override;
  void OnTriggerEnter(eng::Collider& other) override;
  void Activate(const eng::Collision& collision);
  void Deactivate();

 private:
  void ActivateBy(const eng::GameObject* other);
  eng::Routine Activation();
};

class SoccerGoals : public eng::Component {
 public:
  eng::Ref<eng::Animator> goalCanvasAnimator;
  // Goals scored so far (each entry of the ball counts).
  int goalsScored = 0;

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace sh
