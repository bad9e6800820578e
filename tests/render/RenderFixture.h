#pragma once
// A headless engine with a render device and helpers to read pixels of the drawn frame.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"

namespace eng::test {

struct Rgba {
  int r, g, b, a;
};

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_ = std::make_unique<Engine>();
    device_ = RenderDevice::Get();
    ASSERT_NE(device_, nullptr);
    ASSERT_TRUE(device_->headless());
    ASSERT_EQ(device_->width(), 1280);
    ASSERT_EQ(device_->height(), 720);
    GameObject& camObj = CreateObject("Main Camera");
    camObj.SetTag("MainCamera");
    camera_ = &camObj.AddComponent<Camera>();
    camera_->orthographicSize = 5;  // 72 pixels per unit at 720 rows
    camera_->backgroundColor = Color::black();
  }
  void TearDown() override {
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = nullptr;
    engine_.reset();
  }

  // Runs one frame and keeps its pixels; when SH_RENDER_SHOTS names a folder the frame is also
  // saved there as <name>.png for a look by eye.
  void Shoot(const std::string& name = {}) {
    engine_->Frame();
    if (frame_) SDL_FreeSurface(frame_);
    frame_ = device_->CaptureFrame();
    ASSERT_NE(frame_, nullptr);
    const char* dir = std::getenv("SH_RENDER_SHOTS");
    if (dir && *dir && !name.empty()) device_->SaveScreenshot(std::string(dir) + "/" + name + ".png");
  }
  // Pixel of the last frame, (x, y) from the top-left (SDL rows).
  Rgba At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(frame_->pixels) + y * frame_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // Pixel at a screen point (y up, as the camera's conversions give it).
  Rgba AtScreen(Vec3 screen) const {
    return At(static_cast<int>(screen.x), device_->height() - 1 - static_cast<int>(screen.y));
  }

  std::unique_ptr<Engine> engine_;
  RenderDevice* device_ = nullptr;
  Camera* camera_ = nullptr;
  SDL_Surface* frame_ = nullptr;
};

inline bool Near(Rgba p, Rgba q, int tol = 3) {
  return std::abs(p.r - q.r) <= tol && std::abs(p.g - q.g) <= tol && std::abs(p.b - q.b) <= tol;
}

inline std::ostream& operator<<(std::ostream& os, Rgba p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

}  // namespace eng::test
