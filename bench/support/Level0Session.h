#pragma once
// Level 0 as the app's autoplay plays it, for the benchmarks: a headless engine with its own data
// folder, the content registered and the autoplay's ramp height saved; the gas held, the jump
// pressed at 1.5 s and released at 1.8 s of game time.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/registry/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "game/GameController.h"
#include "game/SavedKeys.h"
#include "replay/RunRecorder.h"

namespace benchsupport {

inline constexpr double kPress = 1.5, kRelease = 1.8;
inline constexpr float kRamp = 0.5f;

// A headless engine with its own data folder, the content registered and the autoplay's ramp
// height saved, as the app sets it up.
class Level0Session {
 public:
  explicit Level0Session(bool drawing, bool recording = true) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    static int n = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("level-bench-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::EngineConfig config;
    config.headless = true;
    config.seed = 1;
    config.dataDir = dir_.string();
    const char* env = std::getenv("SH_RESOURCES");
    config.resourceDir = env && *env ? env : SH_RESOURCE_DIR;
    engine_ = std::make_unique<eng::Engine>(config);
    sh::content::RegisterContent();
    eng::Preferences::SetFloat(sh::keys::ramp_height, kRamp);
    eng::Preferences::Save();
    // The HUD attaches the device anyway; attaching it first lets drawing be switched off
    // before the first frame.
    device_ = eng::RenderDevice::Get();
    if (device_) device_->SetDrawing(drawing);
    ok_ = engine_->scenes().LoadSceneNow(1);
    // Without the pose recorder, for its cost.
    if (auto* recorder = eng::FindObjectOfType<sh::replay::RunRecorder>(); recorder && !recording) {
      recorder->SetEnabled(false);
      eng::Destroy(recorder);
    }
  }
  ~Level0Session() {
    eng::Input::ClearScript();
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Level0Session(const Level0Session&) = delete;
  Level0Session& operator=(const Level0Session&) = delete;

  bool ok() const { return ok_; }
  eng::Engine& engine() { return *engine_; }
  eng::RenderDevice* device() const { return device_; }

  // The autoplay's input for the coming frame, by game time.
  void Drive() {
    using eng::Input::KeyCode;
    const double t = eng::Time::time();
    eng::Input::ScriptKey(KeyCode::Space, true);
    if (!pressed_ && t >= kPress) {
      eng::Input::ScriptKey(KeyCode::Return, true);
      pressed_ = true;
    }
    if (pressed_ && !released_ && t >= kRelease) {
      eng::Input::ScriptKey(KeyCode::Return, false);
      released_ = true;
    }
  }
  void Step() {
    Drive();
    engine_->Frame();
  }
  bool released() const { return released_; }
  static bool RunFinished() {
    sh::GameController* gc = sh::GameController::instance.get();
    return gc && gc->finishedRuns() > 0;
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Engine> engine_;
  eng::RenderDevice* device_ = nullptr;
  bool ok_ = false;
  bool pressed_ = false, released_ = false;
};

}  // namespace benchsupport
