// What video costs the frame it runs in: one frame of the promotion video decoded and converted
// to RGBA (on the main thread, as the player does it), that frame made into a texture, and one
// captured frame encoded (the replay export). Sizes: the promotion layouts' 800 x 450 and 720p.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoEncoder.h"
#include "tests/video/TestClip.h"

namespace {
namespace fs = std::filesystem;

// Bar frames with noise, so that the encoder and decoder have real detail to work on.
std::vector<uint8_t> NoisyFrame(int w, int h, int index, int count, std::mt19937& random) {
  std::vector<uint8_t> rgba = testing_video::BarFrame(w, h, index, count);
  for (size_t i = 0; i < rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>(rgba[i + c] ^ (random() & 15));
  return rgba;
}

std::shared_ptr<const std::string> Clip(int w, int h, int frames) {
  const fs::path file = fs::temp_directory_path() / ("video-bench-" + std::to_string(w) + "x" + std::to_string(h) + ".mp4");
  eng::VideoEncoder encoder;
  std::mt19937 random(3);
  if (!encoder.Open(file, w, h, 30)) return nullptr;
  for (int i = 0; i < frames; ++i) {
    const auto rgba = NoisyFrame(w, h, i, frames, random);
    if (!encoder.AddFrame(rgba.data())) return nullptr;
  }
  if (!encoder.Finish()) return nullptr;
  auto bytes = std::make_shared<const std::string>(testing_video::ReadBytes(file));
  fs::remove(file);
  return bytes;
}

void BM_DecodeOneFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const auto bytes = Clip(w, h, 60);
  eng::VideoDecoder decoder;
  if (!bytes || !decoder.OpenBytes(bytes, "bench.mp4")) {
    state.SkipWithError("no clip");
    return;
  }
  int n = 0;  // frame number, each due at n / 30 s
  for (auto _ : state) {
    eng::VideoStatus s = decoder.Advance(n / 30.0 + 1e-6);
    if (s == eng::VideoStatus::ended) {
      state.PauseTiming();
      decoder.Rewind();
      n = 0;
      state.ResumeTiming();
      s = decoder.Advance(1e-6);
    }
    if (s != eng::VideoStatus::frame) state.SkipWithError("no frame");
    ++n;
  }
  state.counters["bytes"] = static_cast<double>(bytes->size());
}
BENCHMARK(BM_DecodeOneFrame)->Args({800, 450})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_FrameToTexture(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const std::vector<uint8_t> rgba = testing_video::BarFrame(w, h, 0, 1);
  for (auto _ : state) benchmark::DoNotOptimize(eng::Texture::FromRGBA(w, h, rgba));
}
BENCHMARK(BM_FrameToTexture)->Args({800, 450})->Args({1280, 720})->Unit(benchmark::kMillisecond);

void BM_EncodeOneFrame(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  std::mt19937 random(5);
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < 30; ++i) frames.push_back(NoisyFrame(w, h, i, 30, random));
  const fs::path file = fs::temp_directory_path() / "video-bench-encode.mp4";
  eng::VideoEncoder encoder;
  if (!encoder.Open(file, w, h, 60)) {
    state.SkipWithError("cannot open");
    return;
  }
  size_t i = 0;
  for (auto _ : state)
    if (!encoder.AddFrame(frames[i++ % frames.size()].data())) state.SkipWithError("encoder failed");
  encoder.Finish();
  state.counters["fileBytes"] = static_cast<double>(fs::exists(file) ? fs::file_size(file) : 0);
  fs::remove(file);
}
BENCHMARK(BM_EncodeOneFrame)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
