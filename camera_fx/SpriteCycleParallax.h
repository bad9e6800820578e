#pragma once
// Drives a SpriteCycle on the same object from a followed node: the strip scrolls by the target's
// world x times `factor.x` and the object's local y becomes the target's world y times `factor.y`.
// Without a target the main camera's node is followed. A strip that is a child of the camera
// with negative factors is a background layer that drifts slower than the world.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace sh {

class SpriteCycle;

class SpriteCycleParallax : public eng::Component {
 public:
  eng::Ref<eng::GameObject> target;
  eng::Vec2 factor{1, 1};
  eng::Ref<SpriteCycle> spriteCicle;

  void Awake() override;
  void Start() override;
  void Update() override;
};

}  // namespace sh
