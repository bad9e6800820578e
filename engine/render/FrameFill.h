#pragma once
// Opaque fills written straight into the frame of SDL's software renderer.
//
// The software renderer fills a rectangle (and clears) with streaming stores, which go past the
// processor's caches to memory: the frame it fills is then read back from memory by every shape
// blended over it, and a frame of large flat fills (sky, buildings, hills, ground) pays for that
// several times over. Writing the same pixels with plain stores keeps the frame in the cache.
// The pixels are the very ones SDL would fill: the rectangles are placed in the viewport and
// cut by it and by the clip rectangle as SDL places and cuts them.
//
// Only for the running device's software renderer drawing into its window at scale one, with a
// frame of four bytes a pixel; anywhere else (a texture as the target, other renderers) the
// functions say so and the caller draws through SDL.
#include <SDL.h>

namespace eng::draw {

// Whether fills on `r` are written straight into the frame now.
bool FrameWritesUsable(SDL_Renderer* r);

// Fills the rectangles (pixels of the viewport, y down) with one colour, written as it is (no
// blending). False, drawing nothing, where frame writes are not usable.
bool WriteRects(SDL_Renderer* r, const SDL_Rect* rects, int count, SDL_Color color);

// Clears the whole output to `color`, as SDL_RenderClear does (the viewport and the clip
// rectangle do not limit it), written straight into the frame where that is usable.
void Clear(SDL_Renderer* r, SDL_Color color);

// On by default. Off, every fill goes through SDL: for comparing the two in tests and benchmarks.
void SetFrameWrites(bool on);
bool frameWrites();

}  // namespace eng::draw
