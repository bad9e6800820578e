#pragma once
// Test videos made on the spot: frames with a bright bar that moves across a dark ground (and a
// ground colour that shifts), so that any two frames differ where a test looks.
#include <cmath>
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

// `count` sample frames of a sine tone of `hz` at `rate`, the same on every channel, continuing
// from sample frame `first`.
inline std::vector<int16_t> Tone(int rate, int channels, double hz, int64_t first, int count, double amplitude = 8000) {
  std::vector<int16_t> samples(static_cast<size_t>(count) * channels);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(first + i) / rate;
    const auto v = static_cast<int16_t>(amplitude * std::sin(2 * 3.14159265358979 * hz * t));
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = v;
  }
  return samples;
}

// Writes a clip of `frames` bar frames, with a 440 Hz tone as long as the pictures when the
// settings ask for a sound track; false when the encoder failed.
inline bool WriteBarClip(const std::filesystem::path& path, int width, int height, int fps, int frames,
                         const eng::VideoEncoderSettings& settings = {}) {
  eng::VideoEncoder encoder;
  if (!encoder.Open(path, width, height, fps, settings)) return false;
  int64_t soundDone = 0;
  for (int i = 0; i < frames; ++i) {
    const std::vector<uint8_t> rgba = BarFrame(width, height, i, frames);
    if (!encoder.AddFrame(rgba.data())) return false;
    if (settings.soundRate > 0) {
      const int64_t soundUntil = static_cast<int64_t>(i + 1) * settings.soundRate / fps;
      const auto tone = Tone(settings.soundRate, settings.soundChannels, 440, soundDone,
                             static_cast<int>(soundUntil - soundDone));
      if (!encoder.AddSound(tone.data(), static_cast<int>(soundUntil - soundDone))) return false;
      soundDone = soundUntil;
    }
  }
  return encoder.Finish();
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testing_video
