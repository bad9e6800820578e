#pragma once
// Downloaded pictures on screen through the render layer: a texture of the picture's pixels and
// a sprite placed on the picture's pivot.
#include <memory>

#include "engine/net/Picture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace eng {

// The picture's pixels as a texture (null for an empty picture).
std::shared_ptr<Texture> MakeTexture(const Picture& picture);
// Shows the picture on the sprite at its natural size, standing on the picture's pivot.
void ShowPicture(SpriteRenderer& sprite, const Picture& picture);

}  // namespace eng
