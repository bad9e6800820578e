// The replay screen over a whole level-0 run, measured at 1280 x 720 with the software renderer
// (what headless runs use):
//  - a whole frame with the replay playing at 1x (the bodies placed, the camera, the controls,
//    the world and the canvas drawn and presented), at three moments of the run;
//  - the bodies placed for a moment chosen on the timeline, without drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/Level0Session.h"
#include "replay/ReplayScreen.h"

namespace {

using benchsupport::Level0Session;
using sh::replay::ReplayScreen;

// Level 0 played (not drawn) to its end panel, then the replay screen opened.
std::unique_ptr<Level0Session> ReplayOpen(benchmark::State& state) {
  auto session = std::make_unique<Level0Session>(false);
  if (!session->ok()) {
    state.SkipWithError("level 0 did not load");
    return nullptr;
  }
  for (int i = 0; i < 60 * 60 && !Level0Session::RunFinished(); ++i) session->Step();
  for (int i = 0; i < 60; ++i) session->engine().Frame();
  ReplayScreen* screen = ReplayScreen::instance.get();
  if (!Level0Session::RunFinished() || !screen || !screen->Open()) {
    state.SkipWithError("no run to replay");
    return nullptr;
  }
  return session;
}

// Argument: where the replay plays, in percent of the run (the ride, the crash, the stillness).
void BM_ReplayScreenFrame(benchmark::State& state) {
  auto session = ReplayOpen(state);
  if (!session) return;
  ReplayScreen& screen = *ReplayScreen::instance;
  session->device()->SetDrawing(true);
  const float at = static_cast<float>(state.range(0)) / 100.f;
  screen.ScrubTo(at);
  int64_t frames = 0;
  for (auto _ : state) {
    // Frames stay around the moment: back to it every second of watching.
    if (++frames % 60 == 0) screen.ScrubTo(at);
    if (!screen.cursor().playing()) screen.TogglePlay();
    session->engine().Frame();
  }
  state.counters["bodies"] = static_cast<double>(screen.bodiesPlaced());
  state.SetLabel("1280 x 720, software renderer, playing at 1x");
}
BENCHMARK(BM_ReplayScreenFrame)->Arg(20)->Arg(45)->Arg(90)->Unit(benchmark::kMillisecond)->Iterations(240);

void BM_ReplayScreenScrub(benchmark::State& state) {
  auto session = ReplayOpen(state);
  if (!session) return;
  ReplayScreen& screen = *ReplayScreen::instance;
  const int64_t first = screen.cursor().firstStep(), last = screen.cursor().lastStep();
  int64_t step = first;
  for (auto _ : state) {
    step = first + (step - first + 97) % (last - first + 1);
    screen.ShowStep(step);
  }
  state.counters["bodies"] = static_cast<double>(screen.bodiesPlaced());
}
BENCHMARK(BM_ReplayScreenScrub)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
