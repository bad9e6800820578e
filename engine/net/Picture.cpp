#include "engine/net/Picture.h"

#include <SDL_image.h>

namespace eng {

std::optional<Picture> Picture::FromBytes(std::span<const uint8_t> bytes, Vec2 pivot, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Picture> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (bytes.empty()) return fail("no bytes");
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return fail(SDL_GetError());
  SurfacePtr decoded(IMG_Load_RW(rw, 1));
  if (!decoded) return fail(std::string("not a picture: ") + IMG_GetError());
  SurfacePtr rgba(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!rgba) return fail(SDL_GetError());
  Picture p;
  p.surface_ = std::shared_ptr<SDL_Surface>(rgba.release(), SurfaceDeleter{});
  p.pivot_ = pivot;
  return p;
}

Color Picture::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  const uint8_t* px = row + x * 4;  // RGBA32 is byte order R, G, B, A
  return {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
}

}  // namespace eng
