/*
 * Turns RIFF/WAVE bytes into interleaved 16-bit samples and back. Decoding first walks the chunks
 * to find the format and the data, then checks the format fields, and only then converts, so the
 * sample loop can rely on a known width and a non-zero block size. Each refusal goes through Fail,
 * which writes the reason if the caller passed a string. Encoding writes a fixed header followed
 * by the samples, low byte first.
 */
#include "engine/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {
namespace {

// The top byte is widened to unsigned before the shift, since shifting it as an int could run into
// the sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

// Clamping before scaling keeps the result within -32767..32767; 0.5 gives 16383.5, which rounds
// to 16384.
int16_t FromFloat(float f) {
  if (!(f == f)) return 0;  // NaN
  float s = std::clamp(f, -1.f, 1.f) * 32767.f;
  return static_cast<int16_t>(std::lround(s));
}

}  // namespace

std::optional<WavData> DecodeWav(std::span<const uint8_t> bytes, std::string* error) {
  const size_t n = bytes.size();
  const uint8_t* b = bytes.data();
  if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    Fail(error, "not a RIFF/WAVE file");
    return std::nullopt;
  }
  uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  bool haveFmt = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint8_t* chunk = b + pos;
    // Held in 64 bits so that adding a size near 4 GB to the position below cannot wrap.
    uint64_t size = U32(chunk + 4);
    size_t body = pos + 8;
    size_t available = n - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > available) {
        Fail(error, "truncated format chunk");
        return std::nullopt;
      }
      format = U16(b + body);
      channels = U16(b + body + 2);
      rate = U32(b + body + 4);
      blockAlign = U16(b + body + 12);
      bits = U16(b + body + 14);
      if (format == kExtensible) {
        if (size < 40) {
          Fail(error, "truncated extensible format chunk");
          return std::nullopt;
        }
        format = U16(b + body + 24);  // first two bytes of the sub-format GUID
      }
      haveFmt = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = b + body;
      dataSize = static_cast<size_t>(std::min<uint64_t>(size, available));  // a cut-off file keeps what it has
      // The walk ends at the first data chunk, so a format chunk placed after it is not seen.
      break;
    }
    // Chunks are padded to an even length: a body of 5 bytes moves the position on by 6.
    uint64_t next = static_cast<uint64_t>(body) + size + (size & 1);
    if (next > n) break;
    pos = static_cast<size_t>(next);
  }
  if (!haveFmt) {
    Fail(error, "no format chunk");
    return std::nullopt;
  }
  if (!data) {
    Fail(error, "no data chunk");
    return std::nullopt;
  }
  if (channels < 1 || channels > 2) {
    Fail(error, "only mono and stereo are supported");
    return std::nullopt;
  }
  if (rate < 1000 || rate > 192000) {
    Fail(error, "sample rate out of range");
    return std::nullopt;
  }
  const bool pcm = format == kPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  const bool flt = format == kFloat && bits == 32;
  if (!pcm && !flt) {
    Fail(error, "unsupported sample encoding");
    return std::nullopt;
  }
  const size_t bytesPerSample = bits / 8;
  // This also guarantees a non-zero divisor for the frame count below.
  if (blockAlign != bytesPerSample * channels) {
    Fail(error, "inconsistent block alignment");
    return std::nullopt;
  }
  WavData out;
  out.sampleRate = static_cast<int>(rate);
  out.channels = channels;
  // Whole frames only: 10 data bytes of 16-bit stereo (4 per frame) give 2 frames, so 4 samples,
  // and the last 2 bytes are dropped.
  const size_t count = (dataSize / blockAlign) * channels;
  out.samples.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* s = data + i * bytesPerSample;
    int16_t v = 0;
    if (flt) {
      float f;
      std::memcpy(&f, s, 4);
      v = FromFloat(f);
    } else if (bits == 8) {
      // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
      // 32512.
      v = static_cast<int16_t>((static_cast<int>(s[0]) - 128) << 8);
    } else if (bits == 16) {
      v = static_cast<int16_t>(U16(s));
    } else if (bits == 24) {
      // Skips the lowest byte and keeps the top 16 bits, which carry the sign.
      v = static_cast<int16_t>(U16(s + 1));
    } else {
      v = static_cast<int16_t>(U16(s + 2));
    }
    out.samples[i] = v;
  }
  return out;
}

std::vector<uint8_t> EncodeWav(const WavData& wav) {
  const uint32_t dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
  std::vector<uint8_t> out(44 + static_cast<size_t>(dataBytes));
  size_t at = 0;
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at++] = static_cast<uint8_t>(v >> (8 * i));
  };
  auto tag = [&](const char (&t)[5]) {
    for (int i = 0; i < 4; ++i) out[at++] = static_cast<uint8_t>(t[i]);
  };
  const uint32_t ch = static_cast<uint32_t>(wav.channels);
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 4 samples make 8 data bytes, a size of 44 and
  // a file of 52.
  put(36 + dataBytes, 4);
  tag("WAVE");
  tag("fmt ");
  put(16, 4);
  put(kPcm, 2);
  put(ch, 2);
  put(static_cast<uint32_t>(wav.sampleRate), 4);
  put(static_cast<uint32_t>(wav.sampleRate) * ch * 2, 4);
  put(ch * 2, 2);
  put(16, 2);
  tag("data");
  put(dataBytes, 4);
  for (int16_t s : wav.samples) put(static_cast<uint16_t>(s), 2);
  return out;
}

}  // namespace eng
