// One frame of 1000 sprites and 500 particles at 1280 x 720 with the software renderer.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"

static void BM_Frame1000Sprites500Particles(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  eng::Engine engine;
  eng::RenderDevice* device = eng::RenderDevice::Get();
  if (!device) {
    state.SkipWithError("no renderer");
    return;
  }
  auto& cam = eng::CreateObject("cam").AddComponent<eng::Camera>();
  cam.orthographicSize = 10;
  const eng::SpriteShape shapes[] = {eng::SpriteShape::Rectangle, eng::SpriteShape::RoundedBox,
                                     eng::SpriteShape::Circle, eng::SpriteShape::Capsule};
  for (int i = 0; i < 1000; ++i) {
    auto& o = eng::CreateObject("s");
    o.transform().SetPosition({eng::Random::Range(-17.f, 17.f), eng::Random::Range(-9.f, 9.f), 0});
    o.transform().SetRotation(eng::Rz(eng::Random::Range(0.f, 360.f)));
    auto& s = o.AddComponent<eng::SpriteRenderer>();
    s.shape = shapes[i % 4];
    s.size = {eng::Random::Range(0.3f, 1.5f), eng::Random::Range(0.3f, 1.5f)};
    s.color = eng::Color(eng::Random::value(), eng::Random::value(), eng::Random::value(), 0.8f);
    s.sortingOrder = i % 7;
  }
  for (int k = 0; k < 5; ++k) {
    auto& o = eng::CreateObject("fx");
    o.transform().SetPosition({-12.f + 6.f * static_cast<float>(k), 0, 0});
    auto& ps = o.AddComponent<eng::ParticleSystem>();
    ps.rateOverTime = 0;
    ps.startLifetime = 1000;
    ps.startSpeed = eng::MinMax(0, 3);
    ps.startSize = eng::MinMax(0.1f, 0.4f);
    ps.emitShape = eng::ParticleEmitShape::Circle;
    ps.radius = 3;
    ps.simulationSpeed = 0.01f;
    ps.look = k % 2 ? eng::ParticleLook::Square : eng::ParticleLook::Circle;
    ps.Emit(100);
  }
  engine.Frame();
  for (auto _ : state) engine.Frame();
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000Sprites500Particles)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
