// One frame of 1000 sprites and 500 particles at 1280 x 720 with the software renderer, and the
// shapes whose cost decides a frame of the game's scenes, each drawn on its own, and the births of
// the particles of a frame in which thirty barrels go off.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/FrameFill.h"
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
// as disc pictures (how particles draw them), 7 the small discs of 4 as pictures, 8 the four
// strokes of a ring (half ellipses of 24 pieces) as polylines, 9 the same as a capsule a piece,
// 10 a frame of scenery (the clear, six bands of sky across it, three hills, a ramp's wedge)
// with its opaque fills written into the frame, 11 the same scenery filled through SDL.
static void BM_Shape(benchmark::State& state) {
  eng::Engine engine(OffscreenConfig());
  eng::RenderDevice* device = DeviceOrSkip(state);
  if (!device) return;
  SDL_Renderer* r = device->renderer();
  eng::draw::ShapeBatch batch;
  eng::draw::DiscBatch discs;
  const int which = static_cast<int>(state.range(0));
  const char* names[] = {"slanted line",  "ramp wedge",        "translucent disc", "rounded panel",
                         "dust",          "puffs as fans",     "puffs as pictures", "dust as pictures",
                         "ring strokes",  "ring as capsules",  "scenery",          "scenery through SDL"};
  // A ring's halves, the outline's width and the fill's (as the fired rings of levels 10 and 11).
  std::vector<eng::Vec2> halves[2];
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i <= 24; ++i) {
      const float a = -eng::kPi / 2 + eng::kPi * static_cast<float>(i) / 24.f;
      halves[side].push_back({640.4f + (side ? 1.f : -1.f) * 62.f * std::cos(a), 360.3f + 170.f * std::sin(a)});
    }
  const eng::Color ringColor(1, 0.55f, 0.1f, 1), ringOutline(0.5f, 0.27f, 0.05f, 1);
  auto ring = [&](bool capsules) {
    for (const auto& half : halves)
      for (const auto& [width, color] : {std::pair{15.1f, ringOutline}, std::pair{10.8f, ringColor}}) {
        if (!capsules) eng::draw::Polyline(r, half.data(), static_cast<int>(half.size()), width, color);
        else
          for (size_t i = 0; i + 1 < half.size(); ++i) eng::draw::Line(r, half[i], half[i + 1], width, color);
      }
  };
  std::vector<std::vector<eng::Vec2>> hills;
  for (int h = 0; h < 3; ++h) {
    std::vector<eng::Vec2> hill;
    for (int k = 0; k <= 16; ++k) {
      const float a = eng::kPi * static_cast<float>(k) / 16.f;
      hill.push_back({150.3f + 480.f * static_cast<float>(h) + 350.f * std::cos(a), 560.6f - 160.f * std::sin(a)});
    }
    hills.push_back(hill);
  }
  auto scenery = [&] {
    eng::draw::Clear(r, {200, 220, 240, 255});
    for (int b = 0; b < 6; ++b) {
      const float y = 120.3f * static_cast<float>(b);
      eng::draw::Polygon(r, {{-2, y}, {1282, y}, {1282, y + 121}, {-2, y + 121}},
                         eng::Color(0.8f - 0.05f * static_cast<float>(b), 0.88f, 0.95f, 1));
    }
    for (const auto& hill : hills) eng::draw::Polygon(r, hill, eng::Color(0.55f, 0.7f, 0.45f, 1));
    eng::draw::Polygon(r, {{150, 700}, {1150, 700}, {1150, 300}}, eng::Color(0.6f, 0.35f, 0.15f, 1));
  };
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
      case 8: ring(false); break;
      case 9: ring(true); break;
      case 10: scenery(); break;
      case 11:
        eng::draw::SetFrameWrites(false);
        scenery();
        eng::draw::SetFrameWrites(true);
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
BENCHMARK(BM_Shape)->DenseRange(0, 11)->ArgName("shape")->Unit(benchmark::kMicrosecond);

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
