// Screams: a voice source (a band-limited glottal buzz with vibrato, jitter and breath) shaped
// by vowel formants, its pitch rising briefly and then falling as the scream runs out of air.
#include <array>
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

struct Vowel {
  std::array<double, 4> freq;
  std::array<double, 4> gain;
  std::array<double, 4> q;
};

// Formants of a raised, shouting voice.
constexpr Vowel kA{{900, 1300, 2700, 3600}, {1.0, 0.7, 0.35, 0.15}, {6, 8, 12, 14}};
constexpr Vowel kO{{620, 950, 2500, 3400}, {1.0, 0.5, 0.2, 0.1}, {6, 8, 12, 14}};
constexpr Vowel kE{{560, 1950, 2750, 3700}, {1.0, 0.55, 0.45, 0.2}, {6, 9, 12, 14}};

Vowel Mix(const Vowel& a, const Vowel& b, double x) {
  Vowel v;
  for (int i = 0; i < 4; ++i) {
    v.freq[i] = a.freq[i] + (b.freq[i] - a.freq[i]) * x;
    v.gain[i] = a.gain[i] + (b.gain[i] - a.gain[i]) * x;
    v.q[i] = a.q[i] + (b.q[i] - a.q[i]) * x;
  }
  return v;
}

struct ScreamShape {
  uint64_t seed;
  double length;
  double startPitch, peakPitch, endPitch, peakAt;
  const Vowel* from;
  const Vowel* to;
  double vowelMoveAt;  // the vowel glides from `from` to `to` after this
  double roughness;    // strain: an amplitude flutter at ~35 Hz
  double breath;
};

Sound Scream(std::string name, const ScreamShape& s) {
  Rng rng(s.seed);
  Buffer b(static_cast<size_t>(Samples(s.length)));
  std::array<Biquad, 4> formant;
  Biquad breathHp;
  breathHp.SetHighpass(1200);
  double phase = 0, jitter = 0;
  Sine vibrato, flutter;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double pitch = t < s.peakAt ? Glide(s.startPitch, s.peakPitch, t, s.peakAt)
                                : Glide(s.peakPitch, s.endPitch, t - s.peakAt, s.length - s.peakAt);
    jitter = 0.995 * jitter + 0.005 * rng.Noise();
    double vibratoDepth = 0.02 * std::min(1.0, t / 0.25);
    double f0 = pitch * (1 + vibratoDepth * vibrato.Next(5.6) + 0.6 * jitter);
    phase += f0 / kRate;
    phase -= std::floor(phase);
    // Glottal buzz: harmonics k with a falling tilt, up to 6 kHz.
    double src = 0;
    for (int k = 1; k * f0 < 6000; ++k) src += std::sin(kTwoPi * k * phase) / std::pow(k, 1.1);
    double air = breathHp.Process(rng.Noise()) * s.breath;
    double strain = 1 - s.roughness * (0.5 + 0.5 * flutter.Next(34));
    double x = src * strain + air;
    double move = t < s.vowelMoveAt ? 0 : std::min(1.0, (t - s.vowelMoveAt) / (s.length - s.vowelMoveAt));
    Vowel v = Mix(*s.from, *s.to, move);
    double y = 0;
    for (int f = 0; f < 4; ++f) {
      formant[static_cast<size_t>(f)].SetBandpass(v.freq[static_cast<size_t>(f)], v.q[static_cast<size_t>(f)]);
      y += v.gain[static_cast<size_t>(f)] * formant[static_cast<size_t>(f)].Process(x);
    }
    // Loud at once, holding, then trailing off as the breath ends.
    double env = std::min(1.0, t / 0.04) * (t > s.length * 0.6 ? std::pow((s.length - t) / (s.length * 0.4), 1.4) : 1.0);
    b[i] = y * env;
  }
  RemoveDc(b);
  FadeEdges(b, 0.005, 0.03);
  Normalize(b, 0.89);
  return {std::move(name), 1, std::move(b)};
}

}  // namespace

Sound MakeScream(int variant) {
  switch (variant) {
    case 0:  // "Aaaah!": open vowel, high and falling
      return Scream("scream_0", {101, 1.25, 560, 640, 330, 0.12, &kA, &kA, 1.0, 0.05, 0.12});
    case 2:  // "Waaoooh": lower, strained, sliding from a to o
      return Scream("scream_2", {202, 1.05, 430, 500, 240, 0.1, &kA, &kO, 0.35, 0.3, 0.1});
    default:  // "Eeeyaah!": a short shrill shriek opening up
      return Scream("scream_3", {303, 0.85, 820, 920, 520, 0.08, &kE, &kA, 0.4, 0.1, 0.16});
  }
}

}  // namespace soundgen
