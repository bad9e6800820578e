/*
 * Turns a decoded picture into a texture and shows it on a sprite that takes over its pivot.
 */
#include "engine/net/PictureSprite.h"

namespace eng {

std::shared_ptr<Texture> MakeTexture(const Picture& picture) {
  if (!picture.surface()) return nullptr;
  return Texture::FromSurface(picture.surface());
}

void ShowPicture(SpriteRenderer& sprite, const Picture& picture) {
  sprite.SetSprite(MakeTexture(picture), true);
  sprite.pivot = picture.pivot();
}

}  // namespace eng
