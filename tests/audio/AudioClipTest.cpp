// WAV decoding and clips loaded by resource path.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Wav.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/audio/AudioTestUtil.h"

using namespace eng;
using namespace audio_test;

namespace {

// A WAV file with any format fields, for the decoder's cases.
std::vector<uint8_t> RawWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                            const std::vector<uint8_t>& data, bool extensible = false) {
  std::vector<uint8_t> out;
  // WAV numbers are little-endian: the lowest byte goes out first, so 22050 (0x5622) becomes 22 56
  // 00 00 in hexadecimal.
  auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
  auto put16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
  // Bytes per frame: 2 channels of 16 bits give 4. For the 12-bit case the division rounds down to
  // 1, which is good enough for a file that must be refused anyway.
  const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
  tag("RIFF");
  put32(0);  // readers must not trust this
  tag("WAVE");
  tag("LIST");  // an unrelated chunk first, odd-sized (padded)
  // The size says 3 but four bytes follow: the padding byte is not counted. A reader that skips
  // only 3 bytes would look for the next chunk one byte too early.
  put32(3);
  out.insert(out.end(), {'a', 'b', 'c', 0});
  tag("fmt ");
  put32(extensible ? 40 : 16);
  put16(extensible ? 0xFFFE : format);
  put16(channels);
  put32(rate);
  put32(rate * align);
  put16(align);
  put16(bits);
  // The extension brings the chunk from 16 to 40 bytes: 2 for its own size field, then the 22 it
  // announces, made of 2 for the valid bits, 4 for the speaker mask and 16 for the GUID.
  if (extensible) {
    put16(22);
    put16(bits);
    put32(0);
    put16(format);  // the sub-format GUID starts with the format code
    out.insert(out.end(), 14, 0);
  }
  tag("data");
  put32(static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST(Wav, DecodesEveryUsualEncodingToTheSameSamples) {
  // Three samples: silence, half scale positive, full scale negative.
  float f[3] = {0.f, 0.5f, -1.f};
  std::vector<uint8_t> floats(12);
  std::memcpy(floats.data(), f, 12);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  // All rows spell the same three values. 8-bit samples are unsigned around 128, so 192 is (192 -
  // 128) / 128 = 0.5, while the wider integers are signed: 0x4000 of 0x8000 is 0.5 too. The 24-bit
  // row adds a small low byte, 0x12, which must vanish in the 16-bit result.
  const std::vector<Case> cases = {
      {"8-bit", RawWav(1, 1, 22050, 8, {128, 192, 0})},
      {"16-bit", RawWav(1, 1, 22050, 16, {0, 0, 0x00, 0x40, 0x00, 0x80})},
      {"24-bit", RawWav(1, 1, 22050, 24, {0, 0, 0, 0x12, 0x00, 0x40, 0, 0x00, 0x80})},
      {"32-bit", RawWav(1, 1, 22050, 32, {0, 0, 0, 0, 0, 0, 0x00, 0x40, 0, 0, 0x00, 0x80})},
      {"float", RawWav(3, 1, 22050, 32, floats)},
      {"extensible 16-bit", RawWav(1, 1, 22050, 16, {0, 0, 0x00, 0x40, 0x00, 0x80}, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    auto wav = DecodeWav(c.file, &why);
    ASSERT_TRUE(wav) << why;
    EXPECT_EQ(wav->sampleRate, 22050);
    ASSERT_EQ(wav->samples.size(), 3u);
    EXPECT_EQ(wav->samples[0], 0);
    // The margin leaves room for rounding, as half of 32767 is not a whole number.
    EXPECT_NEAR(wav->samples[1], 16384, 2);
    // Both -32767 and -32768 pass, because full scale may be mapped with either factor.
    EXPECT_LE(wav->samples[2], -32767);
  }
}

TEST(Wav, RefusesMalformedFilesWithAReason) {
  // The file is 64 bytes long: 12 of RIFF header, 12 of LIST chunk, the format chunk from 24 to
  // 47, the data header from 48 and 8 bytes of samples from 56. The cuts and the patched bytes
  // below depend on these offsets, so a change to RawWav moves them.
  auto good = RawWav(1, 2, 44100, 16, {1, 0, 2, 0, 3, 0, 4, 0});
  auto cut = [&](size_t n) { return std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)); };
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  };
  std::vector<uint8_t> hugeFmt = good;
  hugeFmt[28] = 0xFF, hugeFmt[29] = 0xFF, hugeFmt[30] = 0xFF, hugeFmt[31] = 0x7F;  // fmt size past the end
  const std::vector<Case> cases = {
      {"empty", {}},
      {"not RIFF", std::vector<uint8_t>(64, 'x')},
      {"cut in the format chunk", cut(30)},
      {"format chunk larger than the file", hugeFmt},
      {"no data chunk", cut(48)},
      {"three channels", RawWav(1, 3, 44100, 16, {0, 0, 0, 0, 0, 0})},
      {"12-bit", RawWav(1, 1, 44100, 12, {0, 0})},
      {"A-law", RawWav(6, 1, 44100, 8, {0, 0})},
      {"rate 0", RawWav(1, 1, 0, 16, {0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string why;
    EXPECT_FALSE(DecodeWav(c.file, &why));
    EXPECT_FALSE(why.empty());
  }
  // A data chunk cut short keeps the whole frames it has.
  auto shortData = cut(good.size() - 3);
  // 61 bytes remain, 5 of them samples although the header announces 8. A stereo 16-bit frame
  // takes 4 bytes, so one frame (two samples) is kept and the fifth byte dropped.
  auto wav = DecodeWav(shortData);
  ASSERT_TRUE(wav);
  EXPECT_EQ(wav->samples.size(), 2u);
  EXPECT_EQ(wav->frames(), 1u);
}

TEST(Wav, EncodeDecodeRoundTrip) {
  WavData in;
  in.sampleRate = 48000;
  in.channels = 2;
  // The values include both ends of the 16-bit range, where scaling or clamping on the way would
  // show.
  in.samples = {0, 1, -1, 32767, -32768, 1234};
  auto out = DecodeWav(EncodeWav(in));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->sampleRate, 48000);
  EXPECT_EQ(out->channels, 2);
  EXPECT_EQ(out->samples, in.samples);
}

TEST(AudioClip, LoadsByResourcePathWithItsFileNameAndLength) {
  TempDir dir;
  std::filesystem::create_directories(dir.path / "Sounds");
  WavData wav;
  wav.sampleRate = 22050;
  wav.channels = 2;
  wav.samples.assign(22050, 100);  // 11025 stereo frames: 0.5 s
  auto bytes = EncodeWav(wav);
  std::ofstream(dir.path / "Sounds" / "beep.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::ofstream(dir.path / "Sounds" / "broken.wav") << "not a sound";

  // The resource root is shared by the whole process, so it is kept here and put back at the end
  // for the tests that follow.
  const auto oldRoot = Resources::Root();
  Resources::SetRoot(dir.path);
  // Clips cached by earlier tests would otherwise answer for the same paths under the new root.
  Resources::Unload<AudioClip>();
  {
    LogCapture log;
    auto clip = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "beep");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/beep"), clip);  // cached
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/broken"));
    EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/missing"));
    // The counts are taken before LoadAll, which comes across the broken file again and could log
    // it a second time.
    EXPECT_EQ(log.Count("broken"), 1);
    EXPECT_EQ(log.Count("missing"), 1);
    // The unreadable file is left out of the list instead of appearing as an empty entry.
    auto all = Resources::LoadAll<AudioClip>("Sounds");
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0]->name(), "beep");
  }
  Resources::Unload<AudioClip>();
  Resources::SetRoot(oldRoot);
}

TEST(AudioClip, RefusesSamplesThatAreNoClip) {
  LogCapture log;
  // Three samples cannot be split into stereo frames; the next two calls fail on the channel count
  // and on the sample rate. Each refusal logs one line, hence the count of 3.
  EXPECT_FALSE(AudioClip::FromSamples("odd", 44100, 2, {1, 2, 3}));
  EXPECT_FALSE(AudioClip::FromSamples("surround", 44100, 6, {}));
  EXPECT_FALSE(AudioClip::FromSamples("slow", 10, 1, {1}));
  EXPECT_EQ(log.Count("is not a clip"), 3);
}

}  // namespace
