#pragma once
// Helpers for the audio tests: test tones, measuring rendered output, temporary folders.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TempDir.h"

namespace audio_test {

constexpr int kRate = 44100;

// A sine at a steady amplitude (no fades, so its start and end are sharp in the output).
inline std::shared_ptr<eng::AudioClip> Tone(double seconds, double freq = 1000, double amplitude = 0.5, int channels = 1) {
  const int frames = static_cast<int>(std::lround(seconds * kRate));
  std::vector<int16_t> s;
  s.reserve(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(std::lround(amplitude * 32767 * std::sin(2 * std::numbers::pi * freq * i / kRate)));
    for (int c = 0; c < channels; ++c) s.push_back(v);
  }
  return eng::AudioClip::FromSamples("tone", kRate, channels, std::move(s));
}

// Stereo output of `seconds`, interleaved.
inline std::vector<float> Render(double seconds) {
  return eng::AudioSystem::Get().Render(static_cast<int>(std::lround(seconds * kRate)));
}

inline double Rms(const std::vector<float>& stereo, double from = 0, double to = 1e9) {
  const size_t a = static_cast<size_t>(std::lround(from * kRate)) * 2;
  const size_t b = std::min(stereo.size(), static_cast<size_t>(std::lround(std::min(to, 1e6) * kRate)) * 2);
  if (b <= a) return 0;
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += static_cast<double>(stereo[i]) * stereo[i];
  return std::sqrt(sum / static_cast<double>(b - a));
}

// Seconds from the start of the buffer to the last sample above the threshold.
inline double SoundingLength(const std::vector<float>& stereo, float threshold = 1e-3f) {
  for (size_t i = stereo.size(); i-- > 0;)
    if (std::abs(stereo[i]) > threshold) return static_cast<double>(i / 2 + 1) / kRate;
  return 0;
}

struct TempDir {
  testsupport::TempDir dir{"sh-audio"};
  std::filesystem::path path = dir.path();
};

}  // namespace audio_test
