#pragma once
// The set-up every canvas test shares: a headless engine with a render device and the UI event
// system, the scripted pointer pressed on UI elements (click, drag), waits for fades, and where
// screenshots go (SH_SCREENSHOT_DIR, else the temporary folder).
//
//   class MyTest : public testsupport::CanvasFixture {
//     void SetUp() override { StartEngine(testsupport::FreshDataDirConfig("my-test")); }
//   };
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

// The folder screenshots are saved in to be looked at.
inline std::filesystem::path ScreenshotDir() {
  const char* env = std::getenv("SH_SCREENSHOT_DIR");
  std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

class CanvasFixture : public ::testing::Test {
 protected:
  // A new engine on `config` (the previous one, if any, goes first).
  void StartEngine(const eng::EngineConfig& config) {
    engine_.reset();
    engine_ = std::make_unique<eng::Engine>(config);
    ASSERT_NE(eng::RenderDevice::Get(), nullptr);
    eng::ui::EventSystem::Get();
  }
  void TearDown() override {
    eng::Input::ClearScript();
    eng::SystemInfo::SetLanguageOverride("");
    engine_.reset();
  }

  eng::GameObject& Find(const std::string& name) {
    eng::GameObject* o = engine_->FindObject(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  // The screen point of an element's centre.
  static eng::Vec2 CentreOf(eng::GameObject& o) {
    auto c = eng::ui::RectTransform::Of(o).GetScreenCorners();
    return (c[0] + c[2]) * 0.5f;
  }
  void PointerTo(eng::Vec2 at, bool pressed) {
    eng::Input::ScriptPointer(at, pressed);
    engine_->Frame();
  }
  void Click(eng::GameObject& o) {
    const eng::Vec2 at = CentreOf(o);
    PointerTo(at, true);
    PointerTo(at, false);
  }
  void Click(const std::string& name) { Click(Find(name)); }
  // Presses at `from`, moves in steps to `to` and releases there.
  void Drag(eng::Vec2 from, eng::Vec2 to, int steps = 8) {
    PointerTo(from, true);
    for (int i = 1; i <= steps; ++i) PointerTo(from + (to - from) * (static_cast<float>(i) / steps), true);
    PointerTo(to, false);
  }
  // Long enough for every fade (0.3 s of real time) to end.
  void SettleFades() { engine_->RunFrames(30); }
  // Saves the frame drawn now as `name`.png in the screenshot folder; the path, or "" on failure.
  std::string SaveScreenshot(const std::string& name) {
    const std::filesystem::path file = ScreenshotDir() / (name + ".png");
    if (!eng::RenderDevice::Get()->SaveScreenshot(file.string())) return {};
    std::printf("screenshot %s\n", file.c_str());
    return file.string();
  }

  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace testsupport
