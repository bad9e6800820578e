// Every level of the campaign as a player meets it, measured:
//  - a whole headless run of each level (spawn to payout, not drawing), with the goal player's
//    input; game seconds per wall second and the process's resident-set high-water mark;
//  - a drawn frame at 1280 x 720 shortly after the throw, of every level (the crowded ones draw
//    most: the oncoming truck's dust of level 19, the burning rings and the crowd of 10 and 11).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <string>

#include "content/levels/Levels.h"
#include "engine/render/RenderDevice.h"
#include "tools/goalplayer/GoalPlayer.h"
#include "bench/support/BenchShot.h"
#include "bench/support/PeakMemory.h"

namespace {

using benchsupport::PeakRssMiB;

const goalplayer::Settings kRun{0.6f, 1.2, 1.5, 0};

void BM_LevelRun(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  goalplayer::PlayOptions options;
  options.watchBodies = false;
  double game = 0, wall = 0, cpu = 0;
  bool finished = true;
  for (auto _ : state) {
    // The run itself, from its first frame to the payout (the engine's start and the scene's
    // load are not part of it).
    const goalplayer::Outcome o = goalplayer::Play(level, kRun, options);
    wall += o.wallSeconds;
    cpu += o.cpuSeconds;
    game += o.gameSeconds;
    finished = finished && o.finished;
  }
  if (!finished) state.SkipWithError("the run did not end by itself");
  state.counters["game_s_per_wall_s"] = game / wall;
  // Game seconds per second of processor time: what the run costs on a machine shared with others.
  state.counters["game_s_per_cpu_s"] = game / cpu;
  state.counters["game_s"] = game / static_cast<double>(state.iterations());
  state.counters["peak_rss_MiB"] = PeakRssMiB();
  state.SetLabel(content::levels::Level(level).key);
}
BENCHMARK(BM_LevelRun)->DenseRange(0, content::levels::kLevelCount - 1)->ArgName("level")
    ->Unit(benchmark::kMillisecond)->Iterations(2);

// The draw alone, of the level in flight shortly after the throw.
void BM_LevelFlightDraw(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  goalplayer::PlayOptions options;
  options.watchBodies = false;
  bool measured = false;
  options.atMidRun = [&] {
    eng::RenderDevice* device = eng::RenderDevice::Get();
    if (!device) return;
    state.SetLabel(std::string(content::levels::Level(level).key) + " " + std::to_string(device->width()) + " x " +
                   std::to_string(device->height()));
    benchsupport::SaveBenchShot(*device, "level" + std::to_string(level) + "_flight");
    for (auto _ : state) device->Render();
    measured = true;
  };
  goalplayer::Play(level, kRun, options);
  if (!measured) state.SkipWithError("the level never got in flight, or there is no renderer");
}
BENCHMARK(BM_LevelFlightDraw)->DenseRange(0, content::levels::kLevelCount - 1)->ArgName("level")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
