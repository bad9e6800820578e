#include "engine/render/ShapeCache.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderDevice.h"

namespace eng {
namespace {

constexpr int kMargin = 2;      // pixels kept around the outlines for their feathered rims
constexpr int kMaxSide = 2048;  // larger pictures are drawn straight away

void DrawLayers(SDL_Renderer* r, const std::vector<ShapeCache::Layer>& layers, bool replaceFirst) {
  bool first = true;
  for (const ShapeCache::Layer& l : layers) {
    draw::FeatheredOutline(r, l.outline.data(), static_cast<int>(l.outline.size()), l.color, first && replaceFirst);
    first = false;
  }
}

}  // namespace

ShapeCache::~ShapeCache() { Release(); }

void ShapeCache::Release() {
  // A texture of a renderer that is gone was freed with it.
  if (texture_ && generation_ == RenderDeviceLiveGeneration()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  width_ = height_ = 0;
  key_.clear();
}

void ShapeCache::Draw(SDL_Renderer* r, const std::vector<Layer>& layers, bool nested) {
  if (!r || layers.empty()) return;
  const RenderDevice* device = RenderDevice::TryGet();
  // An opaque plain rectangle is filled row by row faster than any copy blends it.
  const bool plainRectangle = layers.size() == 1 && layers.front().outline.size() == 4 && layers.front().color.a >= 1;
  const bool cacheable = !failed_ && !plainRectangle && device && device->renderer() == r && device->software() &&
                         layers.front().color.a >= 1 && (layers.size() == 1 || nested);
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Layer& l : layers)
    for (Vec2 p : l.outline) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  const bool bounded = std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1) &&
                       x1 - x0 < kMaxSide - 2 * kMargin && y1 - y0 < kMaxSide - 2 * kMargin;
  if (!cacheable || !bounded) {
    Release();
    pending_.clear();
    DrawLayers(r, layers, false);
    return;
  }
  // Moved by whole pixels, the outlines cover the same pixels relative to their corner.
  const SDL_Point origin{static_cast<int>(std::floor(x0)) - kMargin, static_cast<int>(std::floor(y0)) - kMargin};
  const int width = static_cast<int>(std::ceil(x1)) + kMargin - origin.x;
  const int height = static_cast<int>(std::ceil(y1)) + kMargin - origin.y;
  moved_.resize(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    moved_[i].color = layers[i].color;
    moved_[i].outline.resize(layers[i].outline.size());
    for (size_t k = 0; k < layers[i].outline.size(); ++k)
      moved_[i].outline[k] = layers[i].outline[k] - Vec2{static_cast<float>(origin.x), static_cast<float>(origin.y)};
  }
  const bool current = texture_ && generation_ == device->generation() && moved_ == key_;
  if (!current) {
    if (!(moved_ == pending_) || !Bake(r, width, height)) {
      // New, or changed since the last frame: drawn straight away until it stands still.
      pending_ = moved_;
      DrawLayers(r, layers, false);
      return;
    }
  }
  SDL_SetTextureColorMod(texture_, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture_, 255);
  const SDL_Rect dst{origin.x, origin.y, width_, height_};
  SDL_RenderCopy(r, texture_, nullptr, &dst);
}

bool ShapeCache::Bake(SDL_Renderer* r, int width, int height) {
  const RenderDevice* device = RenderDevice::TryGet();
  if (!device) return false;
  if (!texture_ || generation_ != device->generation() || width != width_ || height != height_) {
    Release();
    texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture_) {
      LogWarning("ShapeCache: no texture of ", width, " x ", height, " (", SDL_GetError(), "), drawing the shapes each frame");
      failed_ = true;
      return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    generation_ = device->generation();
    width_ = width;
    height_ = height;
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, texture_) != 0) {
    LogWarning("ShapeCache: cannot draw into a texture (", SDL_GetError(), "), drawing the shapes each frame");
    Release();
    failed_ = true;
    return false;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
  SDL_RenderClear(r);
  // The first layer's pixels as they are (colour, coverage as alpha); the others blend over it
  // where it is opaque, which gives the colours the frame would get.
  DrawLayers(r, moved_, true);
  SDL_SetRenderTarget(r, previous);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  key_ = moved_;
  pending_.clear();
  ++bakes_;
  return true;
}

}  // namespace eng
