// Costs of the foundation's per-frame work: a pooled object's round trip through the scene pool,
// one frame of a panel fade, and triggering a moment of the event bus.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "foundation/GameEvents.h"
#include "foundation/ScenePoolManager.h"
#include "foundation/UIFader.h"

using namespace eng;

namespace {

struct Dust : sh::ScenePoolObject {};

void BM_ScenePoolRoundTrip(benchmark::State& state) {
  logging::SetConsoleMuted(true);
  Engine engine;
  auto& pools = sh::ScenePoolManager::instance();
  // Several groups in the pool, as in a level with its particle kinds.
  std::vector<Prefab> prefabs;
  for (int g = 0; g < 8; ++g)
    prefabs.push_back(Prefab{"fx" + std::to_string(g), [](GameObject& root) { root.AddComponent<Dust>(); }});
  for (auto& p : prefabs) pools.PopOrCreate<Dust>(p)->Push();
  size_t i = 0;
  for (auto _ : state) {
    Dust* d = pools.PopOrCreate<Dust>(prefabs[i++ % prefabs.size()], {1, 2, 0});
    d->Push();
  }
}
BENCHMARK(BM_ScenePoolRoundTrip);

// One frame of an endless fade over a panel of N elements (the frame's own cost included).
void BM_FadeFrame(benchmark::State& state) {
  logging::SetConsoleMuted(true);
  Engine engine;
  GameObject& root = CreateObject("panel");
  for (int i = 0; i < state.range(0); ++i) {
    GameObject& row = CreateObject("row", &root.transform());
    row.AddComponent<ui::Image>();
  }
  sh::FadeSettings s = sh::FadeSettings::ForPanel(false, root, 0.2f, 1e9f);
  sh::UIFader::instance().Fade(s);
  for (auto _ : state) engine.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FadeFrame)->Arg(0)->Arg(50)->Arg(400);

void BM_TriggerMoment(benchmark::State& state) {
  sh::GameEvents::ResetForTests();
  int hits = 0;
  for (int i = 0; i < state.range(0); ++i) sh::GameEvents::RegisterEvent(sh::GameEvent::on_dismount, [&hits] { ++hits; });
  for (auto _ : state) sh::GameEvents::TriggerEvent(sh::GameEvent::on_dismount);
  benchmark::DoNotOptimize(hits);
  sh::GameEvents::ResetForTests();
}
BENCHMARK(BM_TriggerMoment)->Arg(1)->Arg(32);

}  // namespace
