#pragma once
// Test videos made on the spot: frames with a bright bar that moves across a dark ground (and a
// ground colour that shifts), so that any two frames differ where a test looks.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/video/VideoEncoder.h"

namespace testing_video {

// Frame `index` of `count`: the bar's left edge walks from 0 to width - bar over the clip.
inline std::vector<uint8_t> BarFrame(int width, int height, int index, int count) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  const int bar = width / 8;
  const int x0 = count > 1 ? (width - bar) * index / (count - 1) : 0;
  const auto shade = static_cast<uint8_t>(30 + 150 * index / (count > 1 ? count - 1 : 1));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
      const bool inBar = x >= x0 && x < x0 + bar;
      p[0] = inBar ? 250 : 20;
      p[1] = inBar ? 220 : 40;
      p[2] = inBar ? 40 : shade;
      p[3] = 255;
    }
  return rgba;
}

// The centre x of the bar in frame `index` of `count`.
inline int BarCentre(int width, int index, int count) {
  const int bar = width / 8;
  return (count > 1 ? (width - bar) * index / (count - 1) : 0) + bar / 2;
}

// Writes a clip of `frames` bar frames; false when the encoder failed.
inline bool WriteBarClip(const std::filesystem::path& path, int width, int height, int fps, int frames,
                         const eng::VideoEncoderSettings& settings = {}) {
  eng::VideoEncoder encoder;
  if (!encoder.Open(path, width, height, fps, settings)) return false;
  for (int i = 0; i < frames; ++i) {
    const std::vector<uint8_t> rgba = BarFrame(width, height, i, frames);
    if (!encoder.AddFrame(rgba.data())) return false;
  }
  return encoder.Finish();
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_video
