// The generated clips in the resource folder "Sounds": present, audible, unclipped, and shaped
// like what they are named.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numeric>

#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "tests/audio/AudioTestUtil.h"

using namespace eng;

namespace {

// Measures clips loaded through Resources by their signal: loudness, clipping, pitch, seams and
// brightness. Clip feeds Mono, whose averaged samples go to Rms and Pitch, while the clipping and
// seam checks read the raw 16-bit data, because averaging channels could hide a fault in one of
// them. The last test instead runs the generator into a temporary folder and compares its files
// byte for byte with the stored ones.
const std::vector<std::string> kNamedClips = {
    "click",      "purchase", "no-money", "crash",    "crash-1",  "explosion",    "ignite",
    "bone-crack", "impact_1", "impact_3", "impact_4", "impact_5", "scream_0",     "scream_2",
    "scream_3",   "SlowmotionIn", "SlowmotionOut", "background-music"};
const std::vector<std::string> kEngineLoops = {"engine_0", "engine_1", "engine_2", "engine_3", "engine_4"};

std::shared_ptr<AudioClip> Clip(const std::string& name) { return Resources::Load<AudioClip>("Sounds/" + name); }

// Mono view of a clip as floats.
std::vector<double> Mono(const AudioClip& c) {
  // samples() is taken as the count per channel: a stereo clip has two values in data() for each
  // entry of m.
  std::vector<double> m(static_cast<size_t>(c.samples()));
  const auto& d = c.data();
  for (size_t i = 0; i < m.size(); ++i) {
    double sum = 0;
    for (int ch = 0; ch < c.channels(); ++ch) sum += d[i * static_cast<size_t>(c.channels()) + static_cast<size_t>(ch)];
    // Scales to -1 up to just below 1: a stereo pair of 16384 and 0 gives 0.25.
    m[i] = sum / c.channels() / 32768.0;
  }
  return m;
}

// The range excludes `to`. The divisor is at least 1, so an empty range gives 0 instead of 0/0.
double Rms(const std::vector<double>& s, size_t from, size_t to) {
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(std::max<size_t>(to - from, 1)));
}

// The fundamental (Hz) of a 50 ms window at `at` seconds, by autocorrelation over 150..1200 Hz.
double Pitch(const std::vector<double>& s, int rate, double at) {
  // The clip must reach past the window by the longest lag: at 44100 Hz n is 2205 and that lag
  // 294, so 2499 samples are read from start on.
  const size_t start = static_cast<size_t>(at * rate), n = static_cast<size_t>(0.05 * rate);
  double best = 0;
  int bestLag = 0;
  // A lag is a period in samples: at 44100 Hz the search runs from 36 to 294, and a best lag of
  // 100 means 441 Hz.
  for (int lag = rate / 1200; lag <= rate / 150; ++lag) {
    double c = 0, e = 0;
    for (size_t i = 0; i < n; ++i) {
      c += s[start + i] * s[start + i + static_cast<size_t>(lag)];
      e += s[start + i + static_cast<size_t>(lag)] * s[start + i + static_cast<size_t>(lag)];
    }
    // Only the shifted window's energy is divided out; that of the fixed window is the same for
    // every lag and cannot change which one wins.
    double r = e > 0 ? c / std::sqrt(e) : 0;
    // The strict comparison keeps the shorter lag on a tie, which favours the period over its
    // multiples. With no positive correlation bestLag stays 0 and the result is 0 Hz.
    if (r > best) best = r, bestLag = lag;
  }
  return bestLag ? static_cast<double>(rate) / bestLag : 0;
}

TEST(GeneratedSounds, EveryNamedClipIsThereAudibleAndUnclipped) {
  std::vector<std::string> all = kNamedClips;
  all.insert(all.end(), kEngineLoops.begin(), kEngineLoops.end());
  for (const std::string& name : all) {
    SCOPED_TRACE(name);
    auto clip = Clip(name);
    ASSERT_TRUE(clip) << "missing from " << Resources::Root().string();
    EXPECT_EQ(clip->name(), name);
    EXPECT_GT(clip->length(), 0.02f);
    auto s = Mono(*clip);
    EXPECT_GT(Rms(s, 0, s.size()), 0.03) << "too quiet";
    int fullScale = 0;
    for (int16_t v : clip->data()) fullScale += (v >= 32767 || v <= -32767);
    EXPECT_EQ(fullScale, 0) << "clipped samples";
  }
}

TEST(GeneratedSounds, LoopsAreLongEnoughAndJoinWithoutASeam) {
  std::vector<std::string> loops = kEngineLoops;
  loops.push_back("background-music");
  for (const std::string& name : loops) {
    SCOPED_TRACE(name);
    auto clip = Clip(name);
    ASSERT_TRUE(clip);
    if (name == "background-music") {
      EXPECT_GE(clip->length(), 30.f);
    }
    // The step from the last sample to the first must look like any other step of the clip.
    const auto& d = clip->data();
    const size_t ch = static_cast<size_t>(clip->channels()), frames = d.size() / ch;
    for (size_t c = 0; c < ch; ++c) {
      double typical = 0, largest = 0;
      for (size_t i = 1; i < frames; ++i) {
        double step = std::abs(d[i * ch + c] - d[(i - 1) * ch + c]);
        typical += step;
        largest = std::max(largest, step);
      }
      typical /= static_cast<double>(frames - 1);
      double seam = std::abs(d[c] - d[(frames - 1) * ch + c]);
      // Passing either bound is enough, as a steep wave may rightly cross the seam with a big
      // step. With a typical step of 200 and a largest of 3000, up to 1500 is allowed.
      EXPECT_LE(seam, std::max(4 * typical, 0.5 * largest));
    }
  }
}

TEST(GeneratedSounds, ScreamsAreFallingVoicesThatDifferFromEachOther) {
  std::vector<double> middle;
  for (const char* name : {"scream_0", "scream_2", "scream_3"}) {
    SCOPED_TRACE(name);
    auto clip = Clip(name);
    ASSERT_TRUE(clip);
    auto s = Mono(*clip);
    const double len = clip->length();
    // Fractions of the length compare screams of different durations at the same stage. A late
    // pitch of 400 Hz needs an early one above 460.
    double early = Pitch(s, clip->frequency(), len * 0.2), late = Pitch(s, clip->frequency(), len * 0.75);
    EXPECT_GT(early, 250);
    EXPECT_GT(early, late * 1.15) << "the pitch should fall";
    middle.push_back(Pitch(s, clip->frequency(), len * 0.45));
  }
  // The absolute log ratio treats both orders alike, so each pair must differ by more than 15 %
  // whichever is higher.
  for (size_t a = 0; a < middle.size(); ++a)
    for (size_t b = a + 1; b < middle.size(); ++b)
      EXPECT_GT(std::abs(std::log(middle[a] / middle[b])), std::log(1.15)) << a << " vs " << b;
}

TEST(GeneratedSounds, ShortSoundsAreShortAndImpactsAreLow) {
  EXPECT_LT(Clip("click")->length(), 0.1f);
  EXPECT_LT(Clip("bone-crack")->length(), 0.5f);
  EXPECT_GT(Clip("explosion")->length(), Clip("impact_1")->length());
  // Thumps carry their energy low, cracks high: compare how much a one-sample difference
  // (a crude high-pass) keeps of each.
  auto brightness = [](const std::string& name) {
    auto s = Mono(*Clip(name));
    std::vector<double> diff(s.size() - 1);
    for (size_t i = 1; i < s.size(); ++i) diff[i - 1] = s[i] - s[i - 1];
    // Dividing by the clip's own level cancels loudness. A sine gives about 2 sin(pi f / rate): at
    // 44100 Hz roughly 0.014 for 100 Hz and 0.7 for 5 kHz.
    return Rms(diff, 0, diff.size()) / Rms(s, 0, s.size());
  };
  for (const char* impact : {"impact_1", "impact_3", "impact_5"}) {
    SCOPED_TRACE(impact);
    EXPECT_LT(brightness(impact), 0.1);
    EXPECT_GT(brightness("bone-crack"), 4 * brightness(impact));
  }
  EXPECT_GT(brightness("click"), brightness("no-money"));
}

TEST(GeneratedSounds, TheGeneratorIsDeterministic) {
  audio_test::TempDir dir;
  const std::string cmd = std::string(SH_SOUNDGEN) + " " + dir.path.string() + " click scream_2 engine_3";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* name : {"click", "scream_2", "engine_3"}) {
    SCOPED_TRACE(name);
    auto read = [](const std::filesystem::path& p) {
      std::ifstream in(p, std::ios::binary);
      return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto fresh = read(dir.path / (std::string(name) + ".wav"));
    // A file that cannot be opened reads as empty, so without this check two missing files would
    // compare as equal.
    EXPECT_FALSE(fresh.empty());
    EXPECT_EQ(fresh, read(Resources::Root() / "Sounds" / (std::string(name) + ".wav")));
  }
}

}  // namespace
