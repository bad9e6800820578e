/*
 * Brings files, encoded bytes, raw bytes and foreign surfaces into one RGBA surface, which the
 * object owns for life, and uploads it on demand. The factories return null on failure. sdl()
 * compares the stored generation with the running device's to choose between reusing the texture
 * and uploading again, and the destructor uses the same number to tell whether the texture still
 * exists.
 */
#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderDevice.h"

namespace eng {

// Takes ownership: the destructor frees the surface, so the caller must not.
Texture::Texture(SDL_Surface* ownedRGBA) : surface_(ownedRGBA) {}

Texture::~Texture() {
  // A texture of a renderer that is gone was freed with it.
  if (texture_ && generation_ == RenderDeviceLiveGeneration()) SDL_DestroyTexture(texture_);
  if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromSurface(const SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) return nullptr;
  // The conversion makes a new surface, so the source stays the caller's to free.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(surface), SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    LogError("Texture: cannot convert picture (", SDL_GetError(), ")");
    return nullptr;
  }
  return std::make_shared<Texture>(rgba);
}

std::shared_ptr<Texture> Texture::FromEncoded(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  // The 1 has SDL_image close the stream, on failure too, so it is not closed here.
  SDL_Surface* s = IMG_Load_RW(rw, 1);
  if (!s) {
    LogWarning("Texture: bytes are not a picture (", IMG_GetError(), ")");
    return nullptr;
  }
  auto t = FromSurface(s);
  SDL_FreeSurface(s);
  return t;
}

std::shared_ptr<Texture> Texture::FromRGBA(int width, int height, std::span<const uint8_t> rgba) {
  // Widening before multiplying keeps large sizes from overflowing int. Surplus bytes are accepted
  // and ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  // Copied row by row because the surface's pitch may be larger than width * 4.
  for (int y = 0; y < height; ++y)
    std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                rgba.data() + static_cast<size_t>(y) * width * 4, static_cast<size_t>(width) * 4);
  return std::make_shared<Texture>(s);
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) {
    LogError("Texture: cannot read ", file, " (", IMG_GetError(), ")");
    return nullptr;
  }
  auto t = FromSurface(s);
  SDL_FreeSurface(s);
  if (t) t->name = file;
  return t;
}

void Texture::RegisterLoader() {
  if (Resources::Loader<Texture>::fn()) return;
  Resources::SetLoader<Texture>([](const std::string& path) -> std::shared_ptr<Texture> {
    auto file = Resources::FindFile(path);
    if (!file) {
      LogWarning("Texture: no picture at '", path, "'");
      return nullptr;
    }
    auto t = FromFile(file->string());
    // Replaces the disk path that FromFile stored with the resource path asked for.
    if (t) t->name = path;
    return t;
  });
}

std::shared_ptr<Texture> Texture::Load(const std::string& resourcePath) {
  RegisterLoader();
  return Resources::Load<Texture>(resourcePath);
}

SDL_Texture* Texture::sdl() {
  RenderDevice* d = RenderDevice::TryGet();
  if (!d || !surface_) return nullptr;
  if (generation_ == d->generation()) return texture_;  // null after a failed upload: no retry
  if (texture_ && generation_ == RenderDeviceLiveGeneration()) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTextureFromSurface(d->renderer(), surface_);
  // Recorded before the check below, so a failed upload is remembered until the renderer is
  // replaced.
  generation_ = d->generation();
  if (!texture_) {
    LogError("Texture: upload failed (", SDL_GetError(), ")");
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  // `smooth` is read only at upload; a later change waits for the next one.
  SDL_SetTextureScaleMode(texture_, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  return texture_;
}

}  // namespace eng
