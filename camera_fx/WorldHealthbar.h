#pragma once
// A bar hanging at an offset from a scene object whose fill eases toward a value in 0..1. The bar
// shrinks from its right end: its left end stays where the full bar's left end was.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace sh {

class WorldHealthbar : public eng::Component {
 public:
  eng::Ref<eng::GameObject> followTarget;
  eng::Ref<eng::GameObject> healthbarBackground;
  eng::Vec3 followOffset;
  eng::Ref<eng::SpriteRenderer> aboveSpriteRenderer, belowSpriteRenderer;
  float smoothTime = 0.3f;
  float value = 1;
  float targetValue = 1;
  float percistence = 0.01f;
  eng::Vec3 startLocalScale{1, 1, 1};
  bool calculate = false;

  void Awake() override;
  void Update() override;

  // Eases to clamp(v, 0, 1).
  void SetValue(float v);
  // Shows v at once (unclamped, as a caller sets it).
  void SetValueHard(float v);
  void ShowHealthbar(bool show);

 private:
  void ApplyScale();
  float velocity_ = 0;
};

}  // namespace sh
