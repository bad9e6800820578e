// The main menu over its demonstration level at 1280 x 720 with the software renderer: a whole
// engine frame (input, physics of both vehicles and the rider, scripts, parallax, drawing of the
// world and the menu canvas) on the main page and on the level page with its carousel.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/registry/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderDevice.h"
#include "bench/support/BenchShot.h"
#include "ui/MainMenuCanvas.h"

namespace {

class MenuSession {
 public:
  MenuSession() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    dir_ = std::filesystem::temp_directory_path() / ("menu-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    eng::EngineConfig config;
    config.dataDir = dir_.string();
    const char* env = std::getenv("SH_RESOURCES");
    config.resourceDir = env && *env ? env : SH_RESOURCE_DIR;
    engine_ = std::make_unique<eng::Engine>(config);
    sh::content::RegisterContent();
    device_ = eng::RenderDevice::Get();
    if (device_) device_->SetDrawing(true);
    ok_ = engine_->scenes().LoadSceneNow(0) && device_;
  }
  ~MenuSession() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  MenuSession(const MenuSession&) = delete;
  MenuSession& operator=(const MenuSession&) = delete;
  bool ok() const { return ok_; }
  eng::Engine& engine() { return *engine_; }
  eng::RenderDevice& device() { return *device_; }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Engine> engine_;
  eng::RenderDevice* device_ = nullptr;
  bool ok_ = false;
};

// Arg 0: the main page; 1: the level page.
void BM_MenuFrame(benchmark::State& state) {
  MenuSession session;
  if (!session.ok()) {
    state.SkipWithError("no menu scene or no renderer");
    return;
  }
  // Past the vehicles' arrival and the throw: the busiest picture the menu shows.
  session.engine().RunFrames(200);
  if (state.range(0) == 1) {
    sh::MainMenuCanvas::instance->GotoLevelsMenu(true);
    session.engine().RunFrames(60);
  }
  state.SetLabel(std::to_string(session.device().width()) + " x " + std::to_string(session.device().height()));
  benchsupport::SaveBenchShot(session.device(), state.range(0) == 1 ? "menu_level_page" : "menu_main_page");
  for (auto _ : state) session.engine().Frame();
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->ArgName("level_page")->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
