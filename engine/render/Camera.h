#pragma once
// The orthographic side-view camera. It looks along +z at the XY plane; its size is the half
// height of the view in world units, and the width follows from the output's aspect ratio.
//
// Screen points are pixels from the bottom-left corner of the output (y up); their z is the
// distance along the view direction (world z minus the camera's z).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace eng {

class Camera : public Component {
 public:
  // The camera tagged "MainCamera" (enabled, on an active object), else the first enabled one.
  static Camera* main();

  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x314D79);
  // Clear to the background colour before drawing (the first camera always clears).
  bool clearBackground = true;
  // Cameras draw in ascending depth.
  int depth = 0;
  // Layers this camera draws (bit i = layer i).
  uint32_t cullingMask = 0xffffffffu;

  // Output size in pixels: the render device's, else 1280 x 720.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }
  float pixelsPerUnit() const { return static_cast<float>(pixelHeight()) / (2.f * std::max(orthographicSize, 1e-4f)); }

  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  RenderView View(SDL_Renderer* sdl, int width, int height) const;
  // Clears (when asked) and draws every visible renderer.
  void Render(SDL_Renderer* sdl, int width, int height, bool first);
};

}  // namespace eng
