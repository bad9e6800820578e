// One frame of 1000 sprites and 500 particles at 1280 x 720 with the software renderer, and the
// shapes whose cost decides a frame of the game's scenes, each drawn on its own, and the births of
// the particles of a frame in which thirty barrels go off.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SpriteRenderer.h"

// An engine drawing offscreen (the software renderer, as headless games do).
static eng::EngineConfig OffscreenConfig() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  return {};
}

static eng::RenderDevice* DeviceOrSkip(benchmark::State& state) {
  eng::RenderDevice* device = eng::RenderDevice::Get();
  if (!device) state.SkipWithError("no renderer");
  return device;
}

static void BM_Frame1000Sprites500Particles(benchmark::State& state) {
  eng::Engine engine(OffscreenConfig());
  eng::RenderDevice* device = DeviceOrSkip(state);
  if (!device) return;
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

// Arg: 0 a long thick slanted line (the ramp's surface), 1 the ramp's wedge, 2 a large
// translucent disc, 3 a rounded panel with its outline, 4 two hundred small translucent discs
// in one batch, 5 a hundred dust puffs of 8 to 30 pixels as feathered fans, 6 the same puffs
// as disc pictures (how particles draw them), 7 the small discs of 4 as pictures.
static void BM_Shape(benchmark::State& state) {
  eng::Engine engine(OffscreenConfig());
  eng::RenderDevice* device = DeviceOrSkip(state);
  if (!device) return;
  SDL_Renderer* r = device->renderer();
  eng::draw::ShapeBatch batch;
  eng::draw::DiscBatch discs;
  const int which = static_cast<int>(state.range(0));
  const char* names[] = {"slanted line", "ramp wedge", "translucent disc", "rounded panel", "dust",
                         "puffs as fans", "puffs as pictures", "dust as pictures"};
  auto puff = [](int i, auto& to) {
    to.AddCircle({static_cast<float>(200 + (i * 37) % 880), static_cast<float>(150 + (i * 53) % 420)},
                 8.f + static_cast<float>((i * 7) % 23), eng::Color(0.72f, 0.67f, 0.56f, 0.5f));
  };
  struct DiscsAsCircles {
    eng::draw::DiscBatch& d;
    void AddCircle(eng::Vec2 c, float radius, eng::Color color) { d.Add(c, radius, color); }
  } asCircles{discs};
  state.SetLabel(names[which]);
  for (auto _ : state) {
    switch (which) {
      case 0: eng::draw::Line(r, {60, 650}, {1180, 260}, 18, eng::Color(0.8f, 0.5f, 0.2f, 1)); break;
      case 1: eng::draw::Polygon(r, {{150, 660}, {1150, 660}, {1150, 300}}, eng::Color(0.6f, 0.35f, 0.15f, 1)); break;
      case 2: eng::draw::Circle(r, {640, 360}, 150, eng::Color(0.9f, 0.9f, 0.9f, 0.5f)); break;
      case 3:
        eng::draw::RoundedRect(r, {400, 300}, {760, 410}, 18, eng::Color(0.05f, 0.05f, 0.05f, 1));
        eng::draw::RoundedRect(r, {403, 303}, {757, 407}, 15, eng::Color(0.95f, 0.7f, 0.1f, 1));
        break;
      case 5:
        for (int i = 0; i < 100; ++i) puff(i, batch);
        batch.Flush(r);
        break;
      case 6:
        for (int i = 0; i < 100; ++i) puff(i, asCircles);
        discs.Flush(r);
        break;
      case 7:
        for (int i = 0; i < 200; ++i)
          discs.Add({static_cast<float>(100 + (i * 37) % 1080), static_cast<float>(100 + (i * 53) % 520)}, 4,
                    eng::Color(0.7f, 0.6f, 0.5f, 0.4f));
        discs.Flush(r);
        break;
      default:
        for (int i = 0; i < 200; ++i)
          batch.AddCircle({static_cast<float>(100 + (i * 37) % 1080), static_cast<float>(100 + (i * 53) % 520)}, 4,
                          eng::Color(0.7f, 0.6f, 0.5f, 0.4f));
        batch.Flush(r);
    }
    SDL_RenderFlush(r);  // SDL draws what was queued
  }
}
BENCHMARK(BM_Shape)->DenseRange(0, 7)->ArgName("shape")->Unit(benchmark::kMicrosecond);

// The particles of thirty explosions born in one frame: a burst of 36 fire particles and one of
// 22 smoke particles each (circles, two colours, as the explosion effect has them). The births
// alone, without drawing; the random stream is drawn as it is in a game.
static void BM_ExplosionBursts(benchmark::State& state) {
  eng::Engine engine(OffscreenConfig());
  std::vector<eng::ParticleSystem*> systems;
  for (int i = 0; i < 60; ++i) {
    auto& o = eng::CreateObject("fx");
    o.transform().SetPosition({static_cast<float>(i), 0, 0});
    auto& ps = o.AddComponent<eng::ParticleSystem>();
    ps.rateOverTime = 0;
    ps.emitShape = eng::ParticleEmitShape::Circle;
    ps.radius = 0.4f;
    ps.startLifetime = {0.35f, 0.8f};
    ps.startSpeed = {2, 6};
    ps.startSize = {0.35f, 0.75f};
    ps.randomBetweenColors = true;
    ps.startColor2 = eng::Color(1, 0.5f, 0.1f, 1);
    systems.push_back(&ps);
  }
  for (auto _ : state) {
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Emit(i % 2 ? 22 : 36);
    state.PauseTiming();
    for (eng::ParticleSystem* ps : systems) ps->Clear();
    state.ResumeTiming();
  }
  state.counters["particles"] = 30 * (36 + 22);
}
BENCHMARK(BM_ExplosionBursts)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
