#pragma once
// Pixel checks on captured frames: what a player would see, counted.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <cstdlib>
#include <memory>
#include <vector>

namespace testsupport {

// A captured frame, freed with the object.
using Frame = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
inline Frame OwnFrame(SDL_Surface* s) { return Frame(s, &SDL_FreeSurface); }

using PixelTest = std::function<bool(int r, int g, int b)>;

// Calls f(x, y, r, g, b) for every pixel of a 32-bit surface.
template <class F>
void ForEachPixel(SDL_Surface* s, F&& f) {
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(*reinterpret_cast<Uint32*>(row + x * 4), s->format, &r, &g, &b, &a);
      f(x, y, static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }
  }
  SDL_UnlockSurface(s);
}

inline int CountPixels(SDL_Surface* s, const PixelTest& test) {
  int n = 0;
  ForEachPixel(s, [&](int, int, int r, int g, int b) { n += test(r, g, b) ? 1 : 0; });
  return n;
}

// How many pixels differ between two frames of the same size by more than `tolerance` in a channel.
inline int DifferingPixels(SDL_Surface* a, SDL_Surface* b, int tolerance = 24) {
  if (a->w != b->w || a->h != b->h) return a->w * a->h;
  std::vector<uint32_t> first;
  first.reserve(static_cast<size_t>(a->w) * static_cast<size_t>(a->h));
  ForEachPixel(a, [&](int, int, int r, int g, int bl) {
    first.push_back(static_cast<uint32_t>(r << 16 | g << 8 | bl));
  });
  int n = 0;
  size_t i = 0;
  ForEachPixel(b, [&](int, int, int r, int g, int bl) {
    const uint32_t p = first[i++];
    const int dr = std::abs(r - static_cast<int>(p >> 16 & 255)), dg = std::abs(g - static_cast<int>(p >> 8 & 255)),
              db = std::abs(bl - static_cast<int>(p & 255));
    n += (dr > tolerance || dg > tolerance || db > tolerance) ? 1 : 0;
  });
  return n;
}

// The mean row of the pixels that pass `test`, or -1 when none does.
inline double MeanRow(SDL_Surface* s, const PixelTest& test) {
  double sum = 0;
  int n = 0;
  ForEachPixel(s, [&](int, int y, int r, int g, int b) {
    if (test(r, g, b)) {
      sum += y;
      ++n;
    }
  });
  return n ? sum / n : -1;
}

}  // namespace testsupport
