#pragma once
// A picture decoded from downloaded bytes (PNG, JPEG, ... through SDL2_image), kept as an RGBA
// surface with the pivot a sprite made from it turns and stands on. The render layer uploads the
// surface into a texture; this module never touches the GPU.
#include <SDL.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"

namespace eng {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Picture {
 public:
  // Common pivots, in fractions of the picture (0, 0) = bottom left, (1, 1) = top right.
  static constexpr Vec2 kCenter{0.5f, 0.5f};
  static constexpr Vec2 kBottomRight{1.f, 0.f};

  // Decodes the whole image; none (with `error` set) when the bytes are not a picture.
  static std::optional<Picture> FromBytes(std::span<const uint8_t> bytes, Vec2 pivot = kCenter,
                                          std::string* error = nullptr);

  // The decoded pixels in SDL_PIXELFORMAT_RGBA32; shared by copies of the picture.
  SDL_Surface* surface() const { return surface_.get(); }
  std::shared_ptr<SDL_Surface> sharedSurface() const { return surface_; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  Vec2 pivot() const { return pivot_; }
  // The pivot in pixels from the bottom-left corner.
  Vec2 pivotPixels() const { return {pivot_.x * static_cast<float>(width()), pivot_.y * static_cast<float>(height())}; }
  // Pixel at (x, y) counted from the top-left corner, as RGBA.
  Color PixelAt(int x, int y) const;

 private:
  std::shared_ptr<SDL_Surface> surface_;
  Vec2 pivot_;
};

}  // namespace eng
