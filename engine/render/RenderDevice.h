#pragma once
// The output: a resizable window with an SDL renderer, or (headless, or with no display) SDL's
// offscreen video driver with the software renderer, which draws the very same frames.
//
// Each frame, in Render() (after every component's LateUpdate): every enabled camera clears its
// part of the output and draws the world's renderers, then the overlay passes (UI canvases) draw
// in ascending order, then the frame is presented.
//
// Screen positions elsewhere in the engine are pixels from the bottom-left corner (y up); SDL's
// pixel rows run top-down and overlay passes draw in SDL's own space.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace eng {

class RenderDevice : public EngineModule {
 public:
  // Output size of a new window.
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  // The running engine's device; attaches itself on first use. Null (with one log line) when SDL
  // can give neither a window nor an offscreen renderer.
  static RenderDevice* Get();
  // The device when one is attached already; never creates one.
  static RenderDevice* TryGet();

  RenderDevice(bool headless, int width, int height);
  ~RenderDevice() override;
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  int order() const override { return 100; }
  void Render() override;

  // With drawing off, frames are simulated but not drawn or presented (benchmarks of the
  // simulation alone; screenshots still draw the current state). On by default.
  void SetDrawing(bool on) { drawing_ = on; }
  bool drawing() const { return drawing_; }

  bool ok() const { return renderer_ != nullptr; }
  // Whether frames are drawn by SDL's software renderer (headless, or no usable GPU).
  bool software() const { return software_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  // Output size in pixels (follows window resizes).
  int width() const;
  int height() const;
  bool headless() const { return headless_; }
  // Whether the window can be seen: shown and not minimised (false headless).
  bool visible() const;
  // Changes the output size (the window's size; headless, the offscreen output's).
  void SetSize(int width, int height);

  // Drawn after the world, in ascending order (equal orders in the order they were added).
  SubscriptionId AddOverlayPass(int order, std::function<void(SDL_Renderer*)> draw);
  void RemoveOverlayPass(SubscriptionId id);

  // Saves the frame drawn last as PNG (before any frame was drawn: the current state).
  bool SaveScreenshot(const std::string& pngPath);
  // The same frame's pixels as a new RGBA32 surface (the caller frees it); null on failure.
  SDL_Surface* CaptureFrame();

  // A white pixel through which the software renderer draws blended untextured triangles
  // (null on other renderers): it blends a textured triangle straight into the frame, an
  // untextured one through a scratch surface of its bounding box made anew for each, which costs
  // about twice as much for the small triangles of anti-aliased rims.
  SDL_Texture* blendTexture() const { return blendTexture_; }

  // Frames drawn so far, and the renderer's lifetime stamp (textures made for an earlier
  // renderer are uploaded again).
  int64_t framesDrawn() const { return framesDrawn_; }
  uint64_t generation() const { return generation_; }

 private:
  void DrawFrame();

  struct Overlay {
    SubscriptionId id;
    int order;
    std::function<void(SDL_Renderer*)> draw;
  };
  bool headless_ = true;
  bool software_ = false;
  bool videoInit_ = false;
  bool drawing_ = true;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* blendTexture_ = nullptr;  // freed with the renderer
  std::vector<Overlay> overlays_;
  SubscriptionId nextOverlayId_ = 1;
  int64_t framesDrawn_ = 0;
  uint64_t generation_ = 0;
};

// The stamp of the renderer alive now (0 when none): textures made for another one are gone.
uint64_t RenderDeviceLiveGeneration();

}  // namespace eng
