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
// frames in a row (their alpha apart), so shapes that move or change colour are drawn straight
// away as before, while a fading one is baked once for its whole fade. Only on the software
// renderer; other renderers draw the shapes every time.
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

  // Draws the layers, each over the ones before. The picture is kept with `nested` set by a
  // caller whose later layers lie inside the first one's fill, clear of its feathered rim, and
  // with no later layer more opaque than the first. It is kept at the first layer's full
  // strength and copied at that layer's alpha (the software renderer blends a translucent fill
  // into a texture, so a texture drawn translucent would hold its colour darkened): one layer
  // gives the pixels drawn straight away; more, faded (the UI fades a panel by scaling the alpha
  // of all its colours), fade as one picture, where a later layer covers an earlier one the
  // earlier does not show through it.
  //
  // `fade` (0..1) multiplies the alpha of the whole picture (a cross-fade, a group's alpha).
  // Neither it nor the first layer's alpha is part of what is kept, so a fading shape is baked
  // once and copied at each step of its fade.
  void Draw(SDL_Renderer* renderer, const std::vector<Layer>& layers, bool nested = true, float fade = 1);

  // Pictures baked so far (for tests).
  int bakes() const { return bakes_; }
  bool baked() const { return texture_ != nullptr; }

 private:
  void Release();
  // Draws moved_ into the texture (made or remade at this size); false when that failed.
  bool Bake(SDL_Renderer* renderer, int width, int height);
  // The picture with its alpha scaled (kept while the alpha stays), or the picture itself when no
  // second texture can be had.
  SDL_Texture* Faded(SDL_Renderer* renderer, int alpha);
  void ReleaseFaded();

  // Layers moved to the texture's top-left corner (a whole pixel): what the texture holds,
  // what was asked for last frame, and this frame's.
  std::vector<Layer> key_, pending_, moved_;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* faded_ = nullptr;  // the picture at fadedAlpha_ (0..254), while the shape is faded
  int fadedAlpha_ = -1;
  uint64_t generation_ = 0;
  int width_ = 0, height_ = 0;
  int bakes_ = 0;
  bool failed_ = false;  // no texture could be made: drawn straight away from then on
};

}  // namespace eng
