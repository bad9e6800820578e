/*
 * Rebuilds the strip from zero on each position change, then shifts and wraps the sprites, so
 * rounding errors do not build up between calls.
 */
#include "camera_fx/SpriteCycle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace sh {

float SpriteCycle::WidthOf(const eng::SpriteRenderer& sprite) {
  return sprite.size.x * sprite.transform().localScale().x;
}

void SpriteCycle::SetPosition(float value) {
  const float scaleX = transform().localScale().x;
  mPosition = scaleX > 0 ? value / scaleX : value;

  // Lay out from 0 in list order.
  float x = 0;
  totalWidth = 0;
  for (const auto& ref : spriteRenderers) {
    eng::SpriteRenderer* sprite = ref.get();
    if (!sprite) continue;
    sprite->transform().SetLocalPosition({x, 0, 0});
    const float w = WidthOf(*sprite);
    x += w;
    totalWidth += w;
  }
  // An empty or zero-width strip stops here, as fmod needs a non-zero divisor.
  if (totalWidth <= 0) return;

  const float m = std::fmod(mPosition, totalWidth);
  for (const auto& ref : spriteRenderers) {
    eng::SpriteRenderer* sprite = ref.get();
    if (!sprite) continue;
    const eng::Vec3 p = sprite->transform().localPosition();
    const float w = WidthOf(*sprite);
    float nx = p.x + m;
    // One wrap is enough because m stays within one strip width. With three sprites of width 4 and
    // m = -5, the first goes from -5 to 7.
    if (nx <= -w) nx += totalWidth;
    else if (nx > totalWidth) nx -= totalWidth;
    sprite->transform().SetLocalPosition({nx - totalWidth * offset, p.y, p.z});
  }
}

}  // namespace sh
