#pragma once
// The base of everything a camera draws in the world (sprites, particles, meshes).
//
// Drawing order: ascending `sortingOrder`; equal orders draw the farther object first (greater
// world z, the camera looks along +z); equal depths draw in creation order. Only enabled
// renderers on active objects whose layer is in the camera's culling mask are drawn.
#include <SDL.h>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// One camera's mapping from world units to SDL pixels (y down) for the frame being drawn.
struct RenderView {
  SDL_Renderer* sdl = nullptr;
  int width = 0, height = 0;       // output pixels
  float pixelsPerUnit = 1;         // output height / (2 x camera size)
  Vec2 center;                     // camera position in the world
  Vec2 ToPixels(Vec2 world) const {
    return {(world.x - center.x) * pixelsPerUnit + static_cast<float>(width) * 0.5f,
            static_cast<float>(height) * 0.5f - (world.y - center.y) * pixelsPerUnit};
  }
  // Visible world rectangle (for culling).
  Vec2 worldMin() const {
    return {center.x - static_cast<float>(width) * 0.5f / pixelsPerUnit,
            center.y - static_cast<float>(height) * 0.5f / pixelsPerUnit};
  }
  Vec2 worldMax() const {
    return {center.x + static_cast<float>(width) * 0.5f / pixelsPerUnit,
            center.y + static_cast<float>(height) * 0.5f / pixelsPerUnit};
  }
};

class Renderer : public Component {
 public:
  Renderer();
  int sortingOrder = 0;
  uint64_t creationIndex() const { return creationIndex_; }
  virtual void Draw(const RenderView& view) = 0;

 private:
  uint64_t creationIndex_;
};

}  // namespace eng
