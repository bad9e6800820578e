#include "engine/render/FrameFill.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/RenderDevice.h"

namespace eng::draw {
namespace {

bool g_frameWrites = true;

// The frame `r` draws into when its fills can be written there: the window's surface of the
// device's software renderer, drawing into the window at scale one.
SDL_Surface* Frame(SDL_Renderer* r) {
  if (!g_frameWrites || !r) return nullptr;
  const RenderDevice* d = RenderDevice::TryGet();
  if (!d || d->renderer() != r || !d->software() || !d->window()) return nullptr;
  if (SDL_GetRenderTarget(r)) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  if (sx != 1 || sy != 1) return nullptr;
  SDL_Surface* s = SDL_GetWindowSurface(d->window());
  // A surface that must be locked (run-length coded) is not one a window draws into.
  if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return nullptr;
  return s;
}

void FillRows(SDL_Surface* s, const SDL_Rect& rect, Uint32 pixel) {
  auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(rect.y) * s->pitch +
              static_cast<ptrdiff_t>(rect.x) * 4;
  for (int y = 0; y < rect.h; ++y, row += s->pitch) {
    auto* p = reinterpret_cast<Uint32*>(row);
    std::fill(p, p + rect.w, pixel);
  }
}

}  // namespace

bool FrameWritesUsable(SDL_Renderer* r) { return Frame(r) != nullptr; }

bool WriteRects(SDL_Renderer* r, const SDL_Rect* rects, int count, SDL_Color color) {
  SDL_Surface* s = Frame(r);
  if (!s) return false;
  if (!rects || count <= 0) return true;
  // What SDL has been asked to draw so far goes into the frame first.
  SDL_RenderFlush(r);
  // SDL cuts a fill by the viewport, and by the clip rectangle (placed in the viewport).
  SDL_Rect viewport{};
  SDL_RenderGetViewport(r, &viewport);
  SDL_Rect clip = viewport;
  if (SDL_RenderIsClipEnabled(r)) {
    SDL_Rect c{};
    SDL_RenderGetClipRect(r, &c);
    c.x += viewport.x;
    c.y += viewport.y;
    if (!SDL_IntersectRect(&viewport, &c, &clip)) return true;
  }
  const SDL_Rect bounds{0, 0, s->w, s->h};
  if (!SDL_IntersectRect(&clip, &bounds, &clip)) return true;
  const Uint32 pixel = SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a);
  for (int i = 0; i < count; ++i) {
    SDL_Rect placed = rects[i];
    placed.x += viewport.x;
    placed.y += viewport.y;
    SDL_Rect cut{};
    if (SDL_IntersectRect(&placed, &clip, &cut)) FillRows(s, cut, pixel);
  }
  return true;
}

void Clear(SDL_Renderer* r, SDL_Color color) {
  SDL_SetRenderDrawColor(r, color.r, color.g, color.b, color.a);
  SDL_Surface* s = Frame(r);
  if (!s) {
    SDL_RenderClear(r);
    return;
  }
  SDL_RenderFlush(r);
  FillRows(s, SDL_Rect{0, 0, s->w, s->h}, SDL_MapRGBA(s->format, color.r, color.g, color.b, color.a));
}

void SetFrameWrites(bool on) { g_frameWrites = on; }
bool frameWrites() { return g_frameWrites; }

}  // namespace eng::draw
