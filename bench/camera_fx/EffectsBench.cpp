// The cost of effects once their pools are warm: a particle summoned from the pool and taken back,
// a once-played sound on a pooled player and its return, and one frame of the follow camera.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "camera_fx/CameraFollow.h"
#include "camera_fx/EffectsManager.h"
#include "content/effects/EffectPrefabs.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

using namespace sh;

namespace {

eng::EngineConfig Config() {
  eng::EngineConfig c;
  auto dir = std::filesystem::temp_directory_path() / ("fx-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  c.dataDir = dir.string();
  return c;
}

// A particle out of the pool and straight back: no object is made after the first round.
void BM_PooledParticleRoundTrip(benchmark::State& state) {
  eng::Engine engine(Config());
  EffectsManager& fx = content::BuildEffectsManager();
  fx.particleEffects[typeid(BulletImpactParticle)].summonDelay = 0;
  engine.RunGameSeconds(1.2);
  const size_t objects = engine.objectCount();
  for (auto _ : state) {
    BulletImpactParticle* p = nullptr;
    fx.SummonParticle<BulletImpactParticle>({1, 1, 0}, eng::Quat::identity(), [&](BulletImpactParticle& b) { p = &b; });
    if (p) p->Push();
    benchmark::DoNotOptimize(p);
  }
  state.counters["objects_made"] = static_cast<double>(engine.objectCount() - objects);
}
BENCHMARK(BM_PooledParticleRoundTrip);

// A once-played sound on a warm pool of players, returned by its timer.
void BM_PlaySoundOnce(benchmark::State& state) {
  eng::Engine engine(Config());
  EffectsManager& fx = content::BuildEffectsManager();
  fx.RegisterSound("tick", eng::AudioClip::FromSamples("tick", 8000, 1, std::vector<int16_t>(80, 0)));
  engine.RunGameSeconds(1.2);
  for (auto _ : state) {
    SoundPlayerInstance* p = fx.PlaySoundOnce("tick", {0.1f, 1});
    benchmark::DoNotOptimize(p);
    if (p) p->Push();
    engine.Frame();  // the frame the next play happens in (the gap is "strictly after")
  }
}
BENCHMARK(BM_PlaySoundOnce);

// One frame of the free follow and a running temporary follow, with nothing else in the scene.
void BM_FollowFrame(benchmark::State& state) {
  eng::Engine engine(Config());
  eng::Transform& body = eng::CreateObject("Body").transform();
  content::FollowCameraOptions o;
  o.startTarget = &body;
  CameraFollow& cam = content::BuildFollowCamera(o);
  cam.TempFollowPlayerOnEnter(body);
  float x = 0;
  for (auto _ : state) {
    body.SetPosition({x += 0.1f, 1, 0});
    engine.Frame();
  }
}
BENCHMARK(BM_FollowFrame);

}  // namespace

BENCHMARK_MAIN();
