// Level 0 as a player meets it, measured:
//  - a whole headless run from spawn to payout, simulated as fast as the machine allows, with the
//    app's autoplay input (gas held, dismount pressed at 1.5 s and released at 1.8 s, ramp 0.5);
//    reported as game seconds per wall second and the process's resident-set high-water mark;
//  - one frame of the level in flight (after the dismount, in slow motion) at 1280 x 720 with
//    the software renderer.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "bench/support/PeakMemory.h"

namespace {

constexpr double kPress = 1.5, kRelease = 1.8;
constexpr float kRamp = 0.5f;
constexpr int kMaxFrames = 60 * 60;  // the app's --max-seconds 60

using benchsupport::PeakRssMiB;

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

// Whole run, spawn to payout. Argument 0: the renderer is attached (the HUD needs it) but frames
// are not drawn, the run's simulation cost; 1: every frame drawn and presented, as the app does.
// The second argument: 1 with the level's pose recorder (as played), 0 without it.
void BM_Level0Run(benchmark::State& state) {
  const bool drawing = state.range(0) != 0;
  const bool recording = state.range(1) != 0;
  double gameSeconds = 0, realSeconds = 0, wallSeconds = 0;
  int64_t frames = 0;
  bool attached = false, finished = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<Level0Session>(drawing, recording);
    if (!session->ok()) {
      state.SkipWithError("level 0 did not load");
      return;
    }
    attached = session->device() != nullptr;
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    int n = 0;
    while (!Level0Session::RunFinished() && n < kMaxFrames) {
      session->Step();
      ++n;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    finished = finished && Level0Session::RunFinished();
    gameSeconds += eng::Time::time();
    realSeconds += eng::Time::unscaledTime();
    frames += eng::Time::frameCount();
    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  if (!finished) state.SkipWithError("the run did not reach its payout within 60 s");
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["frame_s_per_wall_s"] = realSeconds / wallSeconds;
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["us_per_frame"] = wallSeconds * 1e6 / static_cast<double>(frames);
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.SetLabel(std::string("renderer ") + (attached ? "attached" : "absent") +
                 (drawing ? ", drawing every frame" : ", not drawing") + (recording ? ", recording" : ", no recorder"));
}
BENCHMARK(BM_Level0Run)->Args({0, 1})->Args({0, 0})->ArgNames({"drawing", "recording"})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Level0Run)->Args({1, 1})->ArgNames({"drawing", "recording"})->Unit(benchmark::kMillisecond)->Iterations(1);

// Plays level 0 (not drawing) until the stickman is off the vehicle and slow motion holds.
std::unique_ptr<Level0Session> InFlight() {
  auto session = std::make_unique<Level0Session>(false);
  if (!session->ok()) return nullptr;
  int n = 0;
  while (!(session->released() && eng::Time::timeScale() < 0.2f) && n++ < kMaxFrames) session->Step();
  for (int i = 0; i < 10; ++i) session->Step();
  if (eng::Time::timeScale() >= 0.2f || Level0Session::RunFinished()) return nullptr;
  session->device()->SetDrawing(true);
  return session;
}

// The draw alone: the same in-flight state drawn and presented again and again.
void BM_Level0FlightDraw(benchmark::State& state) {
  auto session = InFlight();
  if (!session || !session->device()) {
    state.SkipWithError("no in-flight state or no renderer");
    return;
  }
  eng::RenderDevice& device = *session->device();
  state.SetLabel(std::to_string(device.width()) + " x " + std::to_string(device.height()));
  for (auto _ : state) device.Render();
}
BENCHMARK(BM_Level0FlightDraw)->Unit(benchmark::kMillisecond);

// A whole engine frame in flight (input, physics, scripts, drawing); a second of slow motion,
// so the state stays in flight for every iteration.
void BM_Level0FlightFrame(benchmark::State& state) {
  auto session = InFlight();
  if (!session || !session->device()) {
    state.SkipWithError("no in-flight state or no renderer");
    return;
  }
  for (auto _ : state) session->Step();
  state.counters["time_scale"] = eng::Time::timeScale();
}
BENCHMARK(BM_Level0FlightFrame)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace

BENCHMARK_MAIN();
