#pragma once
// A headless engine with its own data folder and the game's content registered, as the game
// starts it; helpers to load level 0, reach its actors and drive the vehicle into the barrier.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/registry/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "game/DismountArrow.h"
#include "game/GameController.h"
#include "game/SlowmotionManager.h"
#include "stickman/StickmanPlayer.h"
#include "vehicles/VehicleController.h"
#include "tests/support/TempDir.h"

namespace leveltest {

// A new empty folder under the system's temporary folder, removed when the test program ends.
inline std::filesystem::path FreshDir(const std::string& tag) { return testsupport::ScratchDir(tag); }

class LevelScene : public ::testing::Test {
 protected:
  void SetUp() override {
    dataDir_ = FreshDir("level-test");
    eng::EngineConfig config;
    config.dataDir = dataDir_.string();
    engine_ = std::make_unique<eng::Engine>(config);
    sh::content::RegisterContent();
    ASSERT_NE(eng::RenderDevice::Get(), nullptr);
    // The scene tests check states, not pictures: simulate without drawing every frame.
    eng::RenderDevice::Get()->SetDrawing(false);
  }
  void TearDown() override {
    eng::Input::ClearScript();
    engine_.reset();
    eng::SceneRegistry::Clear();
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }

  // Loads level 0 and runs its first frame (the vehicle and its rider are spawned then).
  void LoadLevel0() {
    ASSERT_TRUE(engine_->scenes().LoadSceneNow(1));
    engine_->Frame();
    ASSERT_NE(sh::GameController::instance, nullptr);
    ASSERT_TRUE(Game().player);
    ASSERT_TRUE(Game().vehicleController);
  }

  static sh::GameController& Game() { return *sh::GameController::instance; }
  static sh::StickmanPlayer& Player() { return *Game().player; }
  static sh::VehicleController& Vehicle() { return *Game().vehicleController; }
  static sh::DismountArrow& Arrow() { return *Game().dismountArrow; }

  // Holds the gas (Space, as the player does) until a wheel of the vehicle breaks off.
  bool DriveUntilWheelBreaks(double maxGameSeconds = 20) {
    eng::Input::ScriptKey(eng::Input::KeyCode::Space, true);
    const double end = eng::Time::time() + maxGameSeconds;
    return engine_->RunUntil([&] { return AnyWheelDetached() || eng::Time::time() > end; }, 1 << 20) &&
           AnyWheelDetached();
  }
  static bool AnyWheelDetached() {
    for (const auto& w : Vehicle().wheels)
      if (w.detached) return true;
    return false;
  }

  std::filesystem::path dataDir_;
  std::unique_ptr<eng::Engine> engine_;
};

}  // namespace leveltest
