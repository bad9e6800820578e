#pragma once
// A picture decoded from downloaded bytes, kept as an RGBA surface with the pivot a sprite made
// from it turns and stands on. The render layer uploads the surface into a texture; this module
// never touches the GPU.
//
// The bytes come from the network, so only PNG and JPEG are decoded (SDL2_image's PNG and JPEG
// readers, never its sniffing of every other format), and the picture's size is read from its
// header and checked against PictureLimits before a single pixel is allocated.
#include <SDL.h>

#include <cstdint>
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

// The largest picture accepted; the defaults allow a full-screen promotion picture with room.
struct PictureLimits {
  int maxSide = 8192;                  // pixels, width or height
  int64_t maxPixels = 4096LL * 4096;   // width x height (64 MB as RGBA)
};

enum class PictureFormat { png, jpeg };

// What a picture's header says, read without decoding.
struct PictureHeader {
  PictureFormat format = PictureFormat::png;
  int width = 0;
  int height = 0;
};

class Picture {
 public:
  // Common pivots, in fractions of the picture (0, 0) = bottom left, (1, 1) = top right.
  static constexpr Vec2 kCenter{0.5f, 0.5f};
  static constexpr Vec2 kBottomRight{1.f, 0.f};

  // Decodes a PNG or JPEG; none (with `error` set) when the bytes are neither, are damaged, or
  // describe a picture beyond `limits`.
  static std::optional<Picture> FromBytes(std::span<const uint8_t> bytes, Vec2 pivot = kCenter,
                                          std::string* error = nullptr, const PictureLimits& limits = {});
  // The format and size from the header of a PNG or JPEG; none (with `error` set) otherwise.
  static std::optional<PictureHeader> ReadHeader(std::span<const uint8_t> bytes, std::string* error = nullptr);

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
