#include "engine/render/RenderDevice.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

uint64_t g_nextGeneration = 1;
uint64_t g_liveGeneration = 0;

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Whether an OpenGL renderer's driver is a software rasteriser (Mesa's llvmpipe, softpipe, swrast).
bool RasterisesOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string_view driver(reinterpret_cast<const char*>(name));
  for (std::string_view soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (driver.find(soft) != std::string_view::npos) return true;
  return false;
}

}  // namespace

uint64_t RenderDeviceLiveGeneration() { return g_liveGeneration; }

RenderDevice* RenderDevice::TryGet() {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  RenderDevice* d = e->GetModule<RenderDevice>();
  return d && d->ok() ? d : nullptr;
}

RenderDevice* RenderDevice::Get() {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  if (RenderDevice* d = e->GetModule<RenderDevice>()) return d->ok() ? d : nullptr;
  const bool headless = e->config().headless || !HasDisplay();
  RenderDevice& d = e->AddModule<RenderDevice>(headless, kDefaultWidth, kDefaultHeight);
  return d.ok() ? &d : nullptr;
}

RenderDevice::RenderDevice(bool headless, int width, int height) : headless_(headless) {
  Texture::RegisterLoader();
  auto initVideo = [&](bool offscreen) {
    if (offscreen && !SDL_WasInit(SDL_INIT_VIDEO))
      SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    videoInit_ = true;
    return true;
  };
  if (!initVideo(headless_)) {
    if (headless_) {
      LogError("RenderDevice: no video (", SDL_GetError(), ")");
      return;
    }
    LogWarning("RenderDevice: no display (", SDL_GetError(), "), drawing offscreen");
    headless_ = true;
    if (!initVideo(true)) {
      LogError("RenderDevice: no video (", SDL_GetError(), ")");
      return;
    }
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Offscreen, the software renderer draws into the driver's own memory framebuffer; without
  // this SDL would put a GL renderer (Mesa) behind the window surface.
  if (headless_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_RESIZABLE | (headless_ ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  const Engine* engine = Engine::TryGet();
  const std::string title = engine ? engine->config().applicationName : std::string("Game");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!window_) {
    LogError("RenderDevice: no window (", SDL_GetError(), ")");
    return;
  }
  if (!headless_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer_ && RasterisesOnTheCpu(renderer_)) {
    // A GL that draws on the processor (a virtual display, no graphics driver) spreads over
    // every core; SDL's own software renderer draws the same frames on one.
    LogInfo("RenderDevice: the GL driver draws on the processor, using the software renderer");
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    LogError("RenderDevice: no renderer (", SDL_GetError(), ")");
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  generation_ = g_nextGeneration++;
  g_liveGeneration = generation_;
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software_) {
    const Uint32 white = 0xFFFFFFFF;
    blendTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (blendTexture_ && SDL_UpdateTexture(blendTexture_, nullptr, &white, 4) == 0) {
      SDL_SetTextureBlendMode(blendTexture_, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(blendTexture_, SDL_ScaleModeNearest);  // one colour stretched over a rectangle
    } else {
      LogWarning("RenderDevice: no blending texture (", SDL_GetError(), "), drawing shapes more slowly");
      if (blendTexture_) SDL_DestroyTexture(blendTexture_);
      blendTexture_ = nullptr;
    }
  }
  LogInfo("RenderDevice: ", width, " x ", height, headless_ ? " offscreen" : " window", ", renderer ",
          info.name ? info.name : "?");
}

RenderDevice::~RenderDevice() {
  if (g_liveGeneration == generation_) g_liveGeneration = 0;
  if (renderer_) SDL_DestroyRenderer(renderer_);  // frees every texture made for it
  if (window_) SDL_DestroyWindow(window_);
  // The video subsystem stays up for the process: shutting it down unloads the system libraries
  // it opened (their allocations then read as leaks) and a later device would load them again.
}

bool RenderDevice::visible() const {
  if (!window_ || headless_) return false;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return (flags & SDL_WINDOW_SHOWN) && !(flags & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED));
}

int RenderDevice::width() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderDevice::height() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void RenderDevice::SetSize(int width, int height) {
  if (!window_ || width <= 0 || height <= 0) return;
  SDL_SetWindowSize(window_, width, height);
  framesDrawn_ = 0;  // the kept frame no longer matches the output
}

SubscriptionId RenderDevice::AddOverlayPass(int order, std::function<void(SDL_Renderer*)> draw) {
  SubscriptionId id = nextOverlayId_++;
  Overlay o{id, order, std::move(draw)};
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int ord, const Overlay& x) { return ord < x.order; });
  overlays_.insert(at, std::move(o));
  return id;
}

void RenderDevice::RemoveOverlayPass(SubscriptionId id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.id == id; }),
                  overlays_.end());
}

void RenderDevice::DrawFrame() {
  if (!renderer_) return;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;

  std::vector<Camera*> cameras;
  if (Engine* e = Engine::TryGet()) {
    for (Camera* c : e->FindObjectsOfType<Camera>())
      if (c->enabled()) cameras.push_back(c);
  }
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  if (cameras.empty()) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  for (size_t i = 0; i < cameras.size(); ++i) cameras[i]->Render(renderer_, w, h, i == 0);

  // A pass may add or remove passes while drawing; those changes apply from the next frame on,
  // except that a removed pass is not called any more.
  std::vector<std::pair<SubscriptionId, std::function<void(SDL_Renderer*)>>> passes;
  passes.reserve(overlays_.size());
  for (auto& o : overlays_) passes.emplace_back(o.id, o.draw);
  for (auto& [id, draw] : passes) {
    bool live = std::any_of(overlays_.begin(), overlays_.end(), [&](const Overlay& o) { return o.id == id; });
    if (!live || !draw) continue;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    draw(renderer_);
  }
}

void RenderDevice::Render() {
  if (!renderer_ || !drawing_) return;
  DrawFrame();
  SDL_RenderPresent(renderer_);
  ++framesDrawn_;
}

SDL_Surface* RenderDevice::CaptureFrame() {
  if (!renderer_) return nullptr;
  // The software renderer keeps the presented frame in the window surface; other renderers may
  // discard it on present, so their frame is drawn again.
  if (!software_ || framesDrawn_ == 0 || !drawing_) DrawFrame();
  int w = width(), h = height();
  if (w <= 0 || h <= 0) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    LogError("RenderDevice: reading the frame failed (", SDL_GetError(), ")");
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

namespace {
// PNG bytes of a surface, through an SDL stream that appends to a string.
bool EncodePng(SDL_Surface* surface, std::string& out) {
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) return false;
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &out;
  rw->size = [](SDL_RWops* c) -> Sint64 { return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size()); };
  rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
    const auto size = static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    return (whence == RW_SEEK_CUR || whence == RW_SEEK_END) && offset == 0 ? size : -1;  // append only
  };
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->write = [](SDL_RWops* c, const void* data, size_t size, size_t count) -> size_t {
    static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
  };
  rw->close = [](SDL_RWops* c) -> int {
    SDL_FreeRW(c);
    return 0;
  };
  return IMG_SavePNG_RW(surface, rw, 1) == 0 && !out.empty();
}
}  // namespace

bool RenderDevice::SaveScreenshot(const std::string& pngPath) {
  if (pngPath.empty()) return false;
  SDL_Surface* s = CaptureFrame();
  if (!s) return false;
  // Encoded in memory and written like every other file of ours, so that a full disk or any
  // other write failure is reported instead of lost when the file is closed.
  std::string png;
  const bool encoded = EncodePng(s, png);
  SDL_FreeSurface(s);
  std::string error = encoded ? std::string() : std::string("cannot encode: ") + SDL_GetError();
  const std::filesystem::path folder = std::filesystem::path(pngPath).parent_path();
  std::error_code ec;
  if (encoded && !folder.empty() && !std::filesystem::is_directory(folder, ec)) error = "no folder " + folder.string();
  else if (encoded && Files::AtomicWrite(pngPath, png, &error)) return true;
  LogError("RenderDevice: saving ", pngPath, " failed (", error, ")");
  return false;
}

}  // namespace eng
