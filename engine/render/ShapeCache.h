#pragma once
// Flat shapes that stand still, drawn once into a texture and copied from there afterwards:
// the panels and buttons of the UI. SDL's software renderer pays for every anti-aliased rim
// triangle on its own (a rounded panel has a hundred of them), while a copy of the finished
// picture is a single blit. The picture is the same as drawing the shapes straight away: they
// are drawn into the texture at the same fraction of a pixel, so every edge covers the same
// pixels, and what the texture holds (colour and coverage) blends over the frame as the
// shapes would.
//
// A cache serves one element: it bakes the shapes once they were asked for unchanged on two
// frames in a row, so shapes that move or fade are drawn straight away as before. Only on the
// software renderer; other renderers draw the shapes every time.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class ShapeCache {
 public:
  // One filled outline in SDL pixels (as draw::FeatheredOutline takes it).
  struct Layer {
    std::vector<Vec2> outline;
    Color color;
    bool operator==(const Layer&) const = default;
  };

  ShapeCache() = default;
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // Draws the layers, each over the ones before. The picture is kept only where that gives the
  // same pixels: the first layer opaque (the software renderer blends a translucent fill into a
  // texture, so the texture would hold its colour darkened), and with `nested` set by a caller
  // whose later layers lie inside the first one's fill, clear of its feathered rim.
  void Draw(SDL_Renderer* renderer, const std::vector<Layer>& layers, bool nested = true);

  // Pictures baked so far (for tests).
  int bakes() const { return bakes_; }
  bool baked() const { return texture_ != nullptr; }

 private:
  void Release();
  // Draws moved_ into the texture (made or remade at this size); false when that failed.
  bool Bake(SDL_Renderer* renderer, int width, int height);

  // Layers moved to the texture's top-left corner (a whole pixel): what the texture holds,
  // what was asked for last frame, and this frame's.
  std::vector<Layer> key_, pending_, moved_;
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  int bakes_ = 0;
  bool failed_ = false;  // no texture could be made: drawn straight away from then on
};

}  // namespace eng
