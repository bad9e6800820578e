#pragma once
// A headless engine as the game starts it (content registered, its own data folder), with
// helpers to press the scripted pointer on UI elements and to drag.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/registry/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/levels/LevelScene.h"
#include "ui/MainMenuCanvas.h"

namespace menutest {

using leveltest::FreshDir;

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartEngine(); }
  void TearDown() override {
    eng::Input::ClearScript();
    eng::SystemInfo::SetLanguageOverride("");
    engine_.reset();
    eng::SceneRegistry::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
  // A new engine on the same data folder: a new program start.
  void StartEngine() {
    if (dataDir_.empty()) dataDir_ = FreshDir("menu-test");
    engine_.reset();
    eng::SceneRegistry::Clear();
    sh::MainMenuCanvas::gameEnterIsCounted = false;
    eng::EngineConfig config;
    config.dataDir = dataDir_.string();
    engine_ = std::make_unique<eng::Engine>(config);
    sh::content::RegisterContent();
    ASSERT_NE(eng::RenderDevice::Get(), nullptr);
    eng::RenderDevice::Get()->SetDrawing(false);
    eng::ui::EventSystem::Get();
  }
  void LoadMenu() {
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(0));
    engine_->Frame();
    ASSERT_NE(sh::MainMenuCanvas::instance.get(), nullptr);
  }
  static sh::MainMenuCanvas& Menu() { return *sh::MainMenuCanvas::instance; }

  eng::GameObject& Find(const std::string& name) {
    eng::GameObject* o = engine_->FindObject(name, true);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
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
  // Long enough for fades (0.3 s), the camera move (0.5 s) and the carousel's snap (0.7 s).
  void Settle() { engine_->RunFrames(60); }

  std::filesystem::path dataDir_;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace menutest
