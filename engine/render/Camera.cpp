/*
 * Finds the main camera, converts between world units and screen pixels, and draws the scene's
 * renderers in order. The point conversions take their size from the render device, while View and
 * Render use the size passed in, so the two agree when those sizes match.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/FrameFill.h"
#include "engine/render/RenderDevice.h"

namespace eng {

Camera* Camera::main() {
  Engine* e = Engine::TryGet();
  if (!e) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : e->FindObjectsOfType<Camera>()) {
    if (!c->enabled()) continue;
    // A tagged camera wins at once, even after an untagged one was remembered.
    if (c->gameObject().CompareTag("MainCamera")) return c;
    if (!first) first = c;
  }
  return first;
}

int Camera::pixelWidth() const {
  RenderDevice* d = RenderDevice::TryGet();
  int w = d ? d->width() : 0;
  // A missing device or a size of zero gives the default, so aspect() never divides by zero.
  return w > 0 ? w : RenderDevice::kDefaultWidth;
}

int Camera::pixelHeight() const {
  RenderDevice* d = RenderDevice::TryGet();
  int h = d ? d->height() : 0;
  return h > 0 ? h : RenderDevice::kDefaultHeight;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  // With a height of 720 and orthographicSize 5 a unit is 72 pixels; on a width of 1280, a point 2
  // units right of the camera lands at 784.
  return {(world.x - c.x) * ppu + static_cast<float>(pixelWidth()) * 0.5f,
          (world.y - c.y) * ppu + static_cast<float>(pixelHeight()) * 0.5f, world.z - c.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 c = transform().position();
  const float ppu = pixelsPerUnit();
  // Undoes WorldToScreenPoint: (784 - 640) / 72 gives back 2 units.
  return {(screen.x - static_cast<float>(pixelWidth()) * 0.5f) / ppu + c.x,
          (screen.y - static_cast<float>(pixelHeight()) * 0.5f) / ppu + c.y, screen.z + c.z};
}

RenderView Camera::View(SDL_Renderer* sdl, int width, int height) const {
  RenderView v;
  v.sdl = sdl;
  v.width = width;
  v.height = height;
  // The lower bound keeps a zero or negative size from breaking the division.
  v.pixelsPerUnit = static_cast<float>(height) / (2.f * std::max(orthographicSize, 1e-4f));
  v.center = transform().position().xy();
  return v;
}

void Camera::Render(SDL_Renderer* sdl, int width, int height, bool first) {
  if (first || clearBackground) {
    // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128.
    SDL_Color bg{static_cast<Uint8>(std::clamp(backgroundColor.r, 0.f, 1.f) * 255.f + 0.5f),
                 static_cast<Uint8>(std::clamp(backgroundColor.g, 0.f, 1.f) * 255.f + 0.5f),
                 static_cast<Uint8>(std::clamp(backgroundColor.b, 0.f, 1.f) * 255.f + 0.5f), 255};
    draw::Clear(sdl, bg);
  }
  const RenderView view = View(sdl, width, height);
  struct Item {
    Renderer* r;
    int order;
    float z;
    uint64_t index;
  };
  std::vector<Item> items;
  for (Renderer* r : Engine::Get().FindObjectsOfType<Renderer>()) {
    if (!r->enabled()) continue;
    const int layer = r->gameObject().layer();
    // A layer outside 0 to 31 has no mask bit, so it is drawn regardless; the range test also
    // prevents an invalid shift.
    if (layer >= 0 && layer < 32 && !(cullingMask & (1u << layer))) continue;
    items.push_back({r, r->sortingOrder, r->transform().position().z, r->creationIndex()});
  }
  // Later items cover earlier ones: higher orders go on top, then smaller z. Creation order
  // settles ties, since std::sort does not keep equal items in place.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.index < b.index;
  });
  for (const Item& it : items) it.r->Draw(view);
}

}  // namespace eng
