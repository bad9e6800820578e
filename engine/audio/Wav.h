#pragma once
// RIFF/WAVE encoding and decoding. Decoding accepts PCM (8, 16, 24, 32 bit) and 32-bit float,
// plain or in the extensible header, with one or two channels, and converts to 16-bit samples.
// Any malformed or truncated input is refused with a reason; it never reads past the data.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace eng {

struct WavData {
  int sampleRate = 44100;
  int channels = 1;
  // Interleaved 16-bit samples (L, R, L, R... for two channels).
  std::vector<int16_t> samples;

  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes, std::string* error = nullptr);
// A canonical 44-byte-header 16-bit PCM file.
std::vector<uint8_t> EncodeWav(const WavData& wav);

}  // namespace eng
