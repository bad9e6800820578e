#pragma once
// An endless strip: sprites laid side by side (children of the strip) that scroll and wrap around.
// Setting `position` scrolls the strip; every sprite moves by the position modulo the strip's
// total width and the one that leaves one end comes back at the other.
//
// A sprite's width is its box (`size`) times its own scale x: shapes and textures alike.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SpriteRenderer;
}

namespace sh {

class SpriteCycle : public eng::Component {
 public:
  // Scene-set
  std::vector<eng::Ref<eng::SpriteRenderer>> spriteRenderers;
  // Fraction of the strip's width by which every sprite is shifted left (0.5 centres the strip).
  float offset = 0;

  // Computed
  float totalWidth = 0;
  float mPosition = 0;

  float position() const { return mPosition; }
  void SetPosition(float value);

  // Lays the sprites out at position 0 (on creation; call again after editing the list).
  void Awake() override { SetPosition(mPosition); }

  static float WidthOf(const eng::SpriteRenderer& sprite);
};

}  // namespace sh
