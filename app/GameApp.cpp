#include "app/GameApp.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Host.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/RenderDevice.h"
#include "app/Autoplay.h"
#include "content/registry/Content.h"
#include "engine/core/Preferences.h"
#include "game/SavedKeys.h"

namespace app {
namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

void SaveScreenshot(eng::RenderDevice* device, const std::string& file, const std::string& when) {
  if (device && device->SaveScreenshot(file)) eng::LogInfo("Screenshot ", file, when);
  else eng::LogError("Screenshot ", file, " failed");
}

// The first scene without --scene: the main menu.
int DefaultScene() { return 0; }

}  // namespace

int RunGame(const Options& options) {
  const bool headless = options.headless || !HasDisplay();
  if (headless) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  eng::EngineConfig config;
  config.headless = headless;
  config.seed = options.seed;
  config.dataDir = options.dataDir;
  config.applicationName = "Stickman Hurtle";
  config.applicationId = "stickman-hurtle";
  config.userAgent = "StickmanHurtle/1.0";
  eng::Engine engine(config);
  eng::LogInfo("Stickman Hurtle starting (", headless ? "headless" : "window", ", seed ", options.seed, ")");
  if (!options.lang.empty() && !eng::SystemInfo::SetLanguageOverride(options.lang)) {
    eng::LogError("Unknown language '", options.lang, "'");
    return 2;
  }
  if (!eng::Host::Select(options.host)) {
    eng::LogError("Unknown host '", options.host, "'");
    return 2;
  }

  sh::content::RegisterContent();
  int scene = options.scene >= 0 ? options.scene : DefaultScene();
  if (scene < 0 || !eng::SceneRegistry::Has(scene)) {
    eng::LogError("Scene ", scene, " is not in the build (", eng::SceneRegistry::count(), " scenes)");
    return 1;
  }
  eng::RenderDevice* device = eng::RenderDevice::Get();
  if (!device) eng::LogWarning("No renderer: running without pictures");
  // Headless frames are simulated without drawing; a screenshot draws the state it shows.
  if (device && headless) device->SetDrawing(false);
  if (options.autoplay) {
    // The ramp height is the player's saved choice; the level applies it on its first frame.
    eng::Preferences::SetFloat(sh::keys::ramp_height, options.autoplay->ramp);
    eng::Preferences::Save();
    eng::GameObject& driver = eng::CreateObject("Autoplay");
    eng::DontDestroyOnLoad(driver);
    driver.AddComponent<AutoplayDriver>().settings = *options.autoplay;
  }
  if (!options.statsJson.empty()) {
    eng::GameObject& recorder = eng::CreateObject("StatsRecorder");
    eng::DontDestroyOnLoad(recorder);
    recorder.AddComponent<StatsRecorder>().path = options.statsJson;
  }
  engine.scenes().LoadSceneNow(scene);

  std::vector<Screenshot> pending = options.screenshots;
  using clock = std::chrono::steady_clock;
  auto last = clock::now();
  const double frameTime = engine.config().headlessFrameTime;
  while (!engine.quitRequested()) {
    double dt = frameTime;
    if (!headless) {
      auto now = clock::now();
      dt = std::chrono::duration<double>(now - last).count();
      last = now;
      if (dt < 1.0 / 120.0) {  // the renderer presents with vsync where it can; never spin
        std::this_thread::sleep_for(std::chrono::duration<double>(1.0 / 120.0 - dt));
        auto after = clock::now();
        dt += std::chrono::duration<double>(after - now).count();
        last = after;
      }
    }
    engine.Frame(dt);
    const double realNow = eng::Time::unscaledTime();
    for (auto it = pending.begin(); it != pending.end();) {
      if (it->atSeconds >= 0 && realNow >= it->atSeconds) {
        SaveScreenshot(device, it->file, " at " + std::to_string(realNow) + " s");
        it = pending.erase(it);
      } else {
        ++it;
      }
    }
    if (options.frames >= 0 && eng::Time::frameCount() >= options.frames) break;
    if (options.maxSeconds >= 0 && realNow >= options.maxSeconds) break;
  }
  for (auto& s : pending) SaveScreenshot(device, s.file, " (last frame)");  // shots without a time, or past the end
  engine.Shutdown();
  eng::LogInfo("Stopped after ", eng::Time::frameCount(), " frames, ", eng::Time::unscaledTime(), " s");
  return 0;
}

}  // namespace app
