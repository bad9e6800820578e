#pragma once
// A basketball hoop: every entry of a stickman into its trigger plays the result and completes the
// level goal.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace sh {

class BasketballRing : public eng::Component {
 public:
  eng::LayerMask activateMask = 0;
  eng::Ref<eng::Animator> goalCanvasAnimator;
  int dunks = 0;  // entries so far

  void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace sh
