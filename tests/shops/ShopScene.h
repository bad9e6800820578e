#pragma once
// Level 0 as the game loads it, with helpers to press the shops' buttons through the scripted
// pointer, to restart the game on the same data folder and to save screenshots.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Economy.h"
#include "outfits/OutfitManager.h"
#include "tests/levels/LevelScene.h"
#include "ui/CanvasManager.h"
#include "vehicles/VehicleShop.h"

namespace shoptest {

class ShopScene : public leveltest::LevelScene {
 protected:
  void SetUp() override {
    LevelScene::SetUp();
    eng::ui::EventSystem::Get();
  }

  void Load() {
    LoadLevel0();
    SettleFades();
  }

  // The game quits and starts again on the same data folder, back in level 0.
  void Restart() {
    eng::Input::ClearScript();
    engine_->Shutdown();
    engine_.reset();
    eng::SceneRegistry::Clear();
    eng::Preferences::Detach();
    eng::EngineConfig config;
    config.dataDir = dataDir_.string();
    engine_ = std::make_unique<eng::Engine>(config);
    sh::content::RegisterContent();
    ASSERT_NE(eng::RenderDevice::Get(), nullptr);
    eng::RenderDevice::Get()->SetDrawing(false);
    eng::ui::EventSystem::Get();
    Load();
  }

  static sh::CanvasManager& Windows() { return *sh::CanvasManager::instance; }
  static sh::OutfitManager& Outfits() { return *Windows().outfitManager.As<sh::OutfitManager>(); }
  static sh::VehicleShop& Vehicles() { return *Windows().vehicleShop.As<sh::VehicleShop>(); }
  static int Money() { return sh::Economy::instance().money(); }
  static void SetMoney(int m) { sh::Economy::instance().SetMoney(m); }

  // An active object by name under `root` (the whole scene when null).
  static eng::GameObject& Named(const std::string& name, eng::GameObject* root = nullptr) {
    eng::Transform* t = root ? root->transform().FindDeep(name) : nullptr;
    eng::GameObject* o = root ? (t ? &t->gameObject() : nullptr) : eng::Engine::Get().FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }

  // Presses and releases the scripted pointer on the centre of a UI element.
  void Click(eng::GameObject& o) {
    auto c = eng::ui::RectTransform::Of(o).GetScreenCorners();
    const eng::Vec2 at = (c[0] + c[2]) * 0.5f;
    eng::Input::ScriptPointer(at, true);
    engine_->Frame();
    eng::Input::ScriptPointer(at, false);
    engine_->Frame();
  }
  void Click(const std::string& name, eng::GameObject* root = nullptr) { Click(Named(name, root)); }
  // Long enough for every fade (0.3 s of real time) to end.
  void SettleFades() { engine_->RunFrames(30); }

  void Screenshot(const std::string& file) {
    // Texts are rasterised as they are drawn: draw a few frames first.
    eng::RenderDevice::Get()->SetDrawing(true);
    engine_->RunFrames(2);
    eng::RenderDevice::Get()->SetDrawing(false);
    const char* env = std::getenv("SH_SCREENSHOT_DIR");
    std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(eng::RenderDevice::Get()->SaveScreenshot((dir / file).string()));
  }
};

}  // namespace shoptest
