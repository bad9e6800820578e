// Level 0 as a player meets it, measured:
//  - a whole headless run from spawn to payout, simulated as fast as the machine allows, with the
//    app's autoplay input (gas held, dismount pressed at 1.5 s and released at 1.8 s, ramp 0.5);
//    reported as game seconds per wall second and the process's resident-set high-water mark;
//  - one frame of the level in flight (after the dismount, in slow motion) at 1280 x 720 with
//    the software renderer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/support/Level0Session.h"
#include "bench/support/PeakMemory.h"

namespace {

constexpr int kMaxFrames = 60 * 60;  // the app's --max-seconds 60

using benchsupport::Level0Session;
using benchsupport::PeakRssMiB;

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
