/*
 * Advances a frame-rate independent offset and applies it only when the mesh has a texture;
 * otherwise it just accumulates.
 */
#include "camera_fx/MoveTexture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace sh {

void MoveTexture::Update() {
  offset += speed * eng::Time::deltaTime();
  auto* mesh = GetComponent<eng::MeshRenderer>();
  if (mesh && mesh->texture) mesh->textureOffset = {offset, 0};
}

}  // namespace sh
