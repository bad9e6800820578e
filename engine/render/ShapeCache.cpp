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

void DrawLayers(SDL_Renderer* r, const std::vector<ShapeCache::Layer>& layers, bool replaceFirst, float fade = 1) {
  bool first = true;
  for (const ShapeCache::Layer& l : layers) {
    Color c = l.color;
    c.a *= fade;
    draw::FeatheredOutline(r, l.outline.data(), static_cast<int>(l.outline.size()), c, first && replaceFirst);
    first = false;
  }
}

// The same outlines and colours, the alphas (taken relative to the first layer's, so they come
// out of a division at every step of a fade) within a small part of one of their eight bits.
bool SamePicture(const std::vector<ShapeCache::Layer>& a, const std::vector<ShapeCache::Layer>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Color &p = a[i].color, &q = b[i].color;
    if (a[i].outline != b[i].outline || p.r != q.r || p.g != q.g || p.b != q.b || std::fabs(p.a - q.a) > 1e-4f)
      return false;
  }
  return true;
}

}  // namespace

ShapeCache::~ShapeCache() { Release(); }

void ShapeCache::Release() {
  // A texture of a renderer that is gone was freed with it.
  if (texture_ && generation_ == RenderDeviceLiveGeneration()) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  ReleaseFaded();
  width_ = height_ = 0;
  key_.clear();
}

void ShapeCache::Draw(SDL_Renderer* r, const std::vector<Layer>& layers, bool nested, float fade) {
  fade = std::isfinite(fade) ? std::clamp(fade, 0.f, 1.f) : 1.f;
  if (!r || layers.empty() || fade <= 0) return;
  const RenderDevice* device = RenderDevice::TryGet();
  // A plain rectangle is filled row by row faster than any copy blends it.
  const bool plainRectangle = layers.size() == 1 && layers.front().outline.size() == 4;
  // A translucent first layer is kept as its opaque picture, copied at the layer's alpha: exact
  // for one layer, and for more (later layers no more opaque than the first, their alpha taken
  // relative to it) the picture fades as one. This is how the UI fades a panel in or out.
  const float pictureAlpha = layers.front().color.a;
  bool relative = pictureAlpha > 0;
  for (const Layer& l : layers) relative = relative && l.color.a <= pictureAlpha * (1 + 1e-5f);
  const bool cacheable = !failed_ && !plainRectangle && device && device->renderer() == r && device->software() &&
                         relative && (layers.size() == 1 || nested);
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
    DrawLayers(r, layers, false, fade);
    return;
  }
  // Moved by whole pixels, the outlines cover the same pixels relative to their corner.
  const SDL_Point origin{static_cast<int>(std::floor(x0)) - kMargin, static_cast<int>(std::floor(y0)) - kMargin};
  const int width = static_cast<int>(std::ceil(x1)) + kMargin - origin.x;
  const int height = static_cast<int>(std::ceil(y1)) + kMargin - origin.y;
  moved_.resize(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    moved_[i].color = layers[i].color;
    moved_[i].color.a = std::min(1.f, layers[i].color.a / pictureAlpha);
    moved_[i].outline.resize(layers[i].outline.size());
    for (size_t k = 0; k < layers[i].outline.size(); ++k)
      moved_[i].outline[k] = layers[i].outline[k] - Vec2{static_cast<float>(origin.x), static_cast<float>(origin.y)};
  }
  const bool current = texture_ && generation_ == device->generation() && SamePicture(moved_, key_);
  if (!current) {
    if (!SamePicture(moved_, pending_) || !Bake(r, width, height)) {
      // New, or changed since the last frame: drawn straight away until it stands still.
      pending_ = moved_;
      DrawLayers(r, layers, false, fade);
      return;
    }
  }
  const SDL_Rect dst{origin.x, origin.y, width_, height_};
  const int alpha = static_cast<int>(std::lround(std::min(1.f, pictureAlpha * fade) * 255.f));
  SDL_Texture* picture = alpha >= 255 ? texture_ : Faded(r, alpha);
  if (alpha >= 255) ReleaseFaded();
  SDL_SetTextureColorMod(picture, 255, 255, 255);
  SDL_SetTextureAlphaMod(picture, static_cast<Uint8>(picture == texture_ ? alpha : 255));
  SDL_RenderCopy(r, picture, nullptr, &dst);
}

SDL_Texture* ShapeCache::Faded(SDL_Renderer* r, int alpha) {
  if (faded_ && fadedAlpha_ == alpha) return faded_;
  if (!faded_) {
    faded_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
    if (!faded_) return texture_;  // the picture copied at the alpha instead, slower
    SDL_SetTextureBlendMode(faded_, SDL_BLENDMODE_BLEND);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, faded_) != 0) {
    ReleaseFaded();
    return texture_;
  }
  // Written as it is, its alpha scaled: the software renderer blends a copy whose alpha it
  // scales through a slow general path, and one whose texels carry their alpha through a fast one.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(texture_, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture_, static_cast<Uint8>(alpha));
  SDL_RenderCopy(r, texture_, nullptr, nullptr);
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(texture_, 255);
  SDL_SetRenderTarget(r, previous);
  fadedAlpha_ = alpha;
  return faded_;
}

void ShapeCache::ReleaseFaded() {
  if (faded_ && generation_ == RenderDeviceLiveGeneration()) SDL_DestroyTexture(faded_);
  faded_ = nullptr;
  fadedAlpha_ = -1;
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
  fadedAlpha_ = -1;  // made from the picture before
  pending_.clear();
  ++bakes_;
  return true;
}

}  // namespace eng
