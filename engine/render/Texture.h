#pragma once
// A picture for sprites, particles and meshes. The pixels are kept in an RGBA surface and
// uploaded to the running renderer on first use (again after the renderer was replaced), so a
// texture may be made before any window exists and outlives the renderer safely.
//
// Textures load by resource path ("Sprites/wheel" finds Sprites/wheel.png) through
// Resources::Load<Texture> once RegisterLoader() ran (the render device does it).
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace eng {

class Texture {
 public:
  // Takes a copy of the surface's pixels (any format).
  static std::shared_ptr<Texture> FromSurface(const SDL_Surface* surface);
  // Encoded picture bytes (PNG, JPEG, ... as SDL2_image reads them), for downloaded pictures.
  static std::shared_ptr<Texture> FromEncoded(std::span<const uint8_t> bytes);
  // Raw RGBA bytes, rows top-down, `width` x `height` x 4 bytes.
  static std::shared_ptr<Texture> FromRGBA(int width, int height, std::span<const uint8_t> rgba);
  // A picture file on disk.
  static std::shared_ptr<Texture> FromFile(const std::string& file);
  // Installs the PNG loader for Resources::Load<Texture> (keeps a loader set by someone else).
  static void RegisterLoader();
  static std::shared_ptr<Texture> Load(const std::string& resourcePath);

  explicit Texture(SDL_Surface* ownedRGBA);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  // Pixels per world unit of the picture's natural size.
  float pixelsPerUnit = 100;
  float naturalWidth() const { return static_cast<float>(width()) / pixelsPerUnit; }
  float naturalHeight() const { return static_cast<float>(height()) / pixelsPerUnit; }
  // Smooth (linear) or blocky (nearest) scaling.
  bool smooth = true;
  std::string name;

  // The texture on the running renderer, uploaded when needed; null without one.
  SDL_Texture* sdl();
  const SDL_Surface* surface() const { return surface_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  uint64_t generation_ = 0;
};

}  // namespace eng
