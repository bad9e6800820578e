#pragma once
// A headless engine as the game starts it (content registered, its own data folder kept over
// restarts), on the shared canvas fixture (testsupport::CanvasFixture: clicks, drags, fades).
#include <filesystem>
#include <system_error>

#include "content/registry/Content.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "tests/levels/LevelScene.h"
#include "tests/support/CanvasFixture.h"
#include "ui/MainMenuCanvas.h"

namespace menutest {

using leveltest::FreshDir;

class MenuFixture : public testsupport::CanvasFixture {
 protected:
  void SetUp() override { StartEngine(); }
  void TearDown() override {
    CanvasFixture::TearDown();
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
    CanvasFixture::StartEngine(config);
    sh::content::RegisterContent();
    eng::RenderDevice::Get()->SetDrawing(false);
  }
  void LoadMenu() {
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(0));
    engine_->Frame();
    ASSERT_NE(sh::MainMenuCanvas::instance.get(), nullptr);
  }
  static sh::MainMenuCanvas& Menu() { return *sh::MainMenuCanvas::instance; }

  // Long enough for fades (0.3 s), the camera move (0.5 s) and the carousel's snap (0.7 s).
  void Settle() { engine_->RunFrames(60); }

  std::filesystem::path dataDir_;
};

}  // namespace menutest
