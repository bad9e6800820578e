// Mixing cost of a crash (every voice busy), the cost of starting sounds when the pool is full
// (the stealing search), and decoding the longest clip.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Wav.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

std::shared_ptr<AudioClip> Noise(double seconds, int channels = 1) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * 44100) * static_cast<size_t>(channels));
  uint32_t x = 12345;
  for (auto& v : s) {
    x = x * 1664525u + 1013904223u;
    v = static_cast<int16_t>(static_cast<int>(x >> 16) - 32768) / 4;
  }
  return AudioClip::FromSamples("noise", 44100, channels, std::move(s));
}

AudioSystem& Loopback(int voices) {
  AudioOptions o;
  o.output = AudioOptions::Output::Loopback;
  o.renderEachFrame = false;
  o.voices = voices;
  return AudioSystem::Attach(o);
}

// One 60 Hz frame of output with `n` voices at pitches that need resampling.
void BM_MixFrame(benchmark::State& state) {
  logging::SetConsoleMuted(true);
  Engine engine;
  AudioSystem& sys = Loopback(64);
  auto clip = Noise(2.0);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& src = CreateObject("s").AddComponent<AudioSource>();
    src.SetClip(clip);
    src.SetLoop(true);
    src.SetPitch(0.6f + 0.9f * static_cast<float>(i) / 64.f);
    src.Play();
  }
  for (auto _ : state) benchmark::DoNotOptimize(sys.Render(735));
  state.counters["realtime_x"] = benchmark::Counter(735.0 / 44100.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(16)->Arg(64);

// Starting one-shots on a full pool: each start searches for a victim and reuses its voice.
void BM_StartWithFullPool(benchmark::State& state) {
  logging::SetConsoleMuted(true);
  Engine engine;
  Loopback(64);
  auto clip = Noise(1.0);
  auto& src = CreateObject("s").AddComponent<AudioSource>();
  src.SetClip(clip);
  for (int i = 0; i < 64; ++i) src.PlayOneShot(clip);
  for (auto _ : state) src.PlayOneShot(clip);
  state.counters["stolen"] = static_cast<double>(AudioSystem::Get().stats().stolen);
}
BENCHMARK(BM_StartWithFullPool);

void BM_DecodeMusicSizedWav(benchmark::State& state) {
  WavData wav;
  wav.channels = 2;
  wav.samples = Noise(32.0, 2)->data();
  auto bytes = EncodeWav(wav);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeWav(bytes));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_DecodeMusicSizedWav);

}  // namespace

BENCHMARK_MAIN();
