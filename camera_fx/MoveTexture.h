#pragma once
// Scrolls the texture of the mesh on this object (moving water, drifting haze): the offset grows
// by `speed` texture units per game second and becomes the texture offset (offset, 0).
#include "engine/core/Component.h"

namespace sh {

class MoveTexture : public eng::Component {
 public:
  float speed = 0.1f;
  float offset = 0;

  void Update() override;
};

}  // namespace sh
