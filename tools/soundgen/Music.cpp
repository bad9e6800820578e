// The background music: a light 32-second loop in C major at 120 beats per minute (16 bars of
// four beats). Bass, a plucked arpeggio with an echo, a soft pad, a bell melody and a light
// drum kit. Notes and echoes that run past the end wrap around to the start, so the loop joins
// itself seamlessly.
#include <array>
#include <cmath>
#include <functional>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

constexpr double kBpm = 120;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 16;
constexpr double kLength = kBars * 4 * kBeat;  // 32 s

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// A stereo loop that wraps every write around its length.
struct Loop {
  explicit Loop(int frames) : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames)) {}
  void Add(long long frame, double l, double r) {
    const long long n = static_cast<long long>(left.size());
    size_t i = static_cast<size_t>(((frame % n) + n) % n);
    left[i] += l;
    right[i] += r;
  }
  // Renders `voice(t)` for `seconds` from `at` (in beats) with a constant pan (-1 left .. 1 right).
  void Note(double atBeats, double seconds, double gain, double pan, const std::function<double(double)>& voice) {
    const long long start = Samples(atBeats * kBeat);
    const int len = Samples(seconds);
    const double gl = gain * std::sqrt(0.5 * (1 - pan)), gr = gain * std::sqrt(0.5 * (1 + pan));
    for (int i = 0; i < len; ++i) {
      double v = voice(static_cast<double>(i) / kRate);
      Add(start + i, v * gl, v * gr);
    }
  }
  Buffer left, right;
};

// Chords by bar: root (MIDI) and three tones.
struct Chord {
  int root;
  std::array<int, 3> tones;
};
constexpr Chord C{48, {60, 64, 67}}, G{43, {59, 62, 67}}, Am{45, {60, 64, 69}}, F{41, {60, 65, 69}},
    Em{40, {59, 64, 67}};
constexpr std::array<Chord, kBars> kChords = {C, G, Am, F, C, G, F, G, F, G, Em, Am, F, G, C, C};

double Pluck(double t, double f) {
  double env = AttackDecay(t, 0.003, 0.22);
  double ph = kTwoPi * f * t;
  return env * (std::sin(ph) + 0.3 * std::sin(2 * ph) * Decay(t, 0.08) + 0.12 * std::sin(3 * ph) * Decay(t, 0.05));
}

double Bass(double t, double f, double length) {
  double env = AttackDecay(t, 0.004, 0.35) * Window(t, length, 0.01);
  double ph = kTwoPi * f * t;
  return env * Saturate(std::sin(ph) + 0.35 * std::sin(2 * ph) + 0.1 * std::sin(3 * ph), 1.2);
}

double Bell(double t, double f) {
  double ph = kTwoPi * f * t;
  double mod = 1.2 * Decay(t, 0.3) * std::sin(3.5 * ph);
  return AttackDecay(t, 0.004, 0.5) * (std::sin(ph + mod) + 0.25 * std::sin(2 * ph) * Decay(t, 0.2));
}

}  // namespace

Sound MakeMusic() {
  const int frames = Samples(kLength);
  Loop mix(frames), arpLoop(frames);
  Rng rng(1207);

  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& ch = kChords[static_cast<size_t>(bar)];
    const double b0 = bar * 4.0;
    // Bass: root on 1 and 3, a push on the "and" of 2, the octave on the "and" of 4.
    const std::array<std::pair<double, int>, 4> bass = {{{0, 0}, {1.5, 0}, {2, 0}, {3.5, 12}}};
    for (auto [beat, up] : bass) {
      double f = Midi(ch.root + up);
      double len = beat == 0 || beat == 2 ? kBeat * 1.4 : kBeat * 0.45;
      mix.Note(b0 + beat, len, 0.5, 0.0, [f, len](double t) { return Bass(t, f, len); });
    }
    // Arpeggio in eighths: up and down the chord an octave above.
    const std::array<int, 8> order = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int e = 0; e < 8; ++e) {
      int idx = order[static_cast<size_t>(e)];
      int note = idx == 3 ? ch.tones[0] + 12 : ch.tones[static_cast<size_t>(idx)];
      double f = Midi(note + 12);
      double gain = (e % 2 == 0 ? 0.16 : 0.12) * (1 + 0.05 * rng.Noise());
      arpLoop.Note(b0 + e * 0.5, 0.9, gain, -0.35, [f](double t) { return Pluck(t, f); });
    }
    // Pad: the chord held through the bar, soft and wide.
    for (int k = 0; k < 3; ++k) {
      double f = Midi(ch.tones[static_cast<size_t>(k)]);
      double pan = (k - 1) * 0.6;
      const double len = 4 * kBeat + 0.3;
      mix.Note(b0, len, 0.045, pan, [f, len](double t) {
        double env = Window(t, len, 0.35);
        double v = 0;
        for (int h = 1; h <= 6; ++h) v += std::sin(kTwoPi * f * h * t * (1 + 0.0015 * (h % 2))) / (h * h);
        return env * v;
      });
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, hats on every eighth.
    for (double beat : {0.0, 2.0}) {
      mix.Note(b0 + beat, 0.35, 0.55, 0.0, [](double t) {
        double f = Glide(130, 45, t, 0.08);
        return AttackDecay(t, 0.001, 0.11) * std::sin(kTwoPi * f * t);
      });
    }
    for (double beat : {1.0, 3.0}) {
      Biquad bp;
      bp.SetBandpass(1900, 0.8);
      Rng n(static_cast<uint64_t>(bar * 10 + beat));
      mix.Note(b0 + beat, 0.25, 0.22, 0.1, [bp, n](double t) mutable {
        return bp.Process(n.Noise()) * AttackDecay(t, 0.001, 0.07) * 2 + 0.4 * std::sin(kTwoPi * 190 * t) * Decay(t, 0.04);
      });
    }
    for (int e = 0; e < 8; ++e) {
      Biquad hp;
      hp.SetHighpass(7000);
      Rng n(static_cast<uint64_t>(bar * 100 + e));
      double gain = e % 2 ? 0.09 : 0.05;
      mix.Note(b0 + e * 0.5, 0.08, gain, 0.3, [hp, n](double t) mutable { return hp.Process(n.Noise()) * Decay(t, 0.018); });
    }
  }

  // Melody on the second and fourth phrase (bars 5-8 and 13-16): a C-major pentatonic tune.
  struct MelodyNote {
    double beat;
    int note;
    double length;
  };
  const std::array<MelodyNote, 14> tune = {{{0, 76, 1.5},  {1.5, 74, 0.5}, {2, 72, 1},  {3, 74, 1},    {4, 79, 2},
                                            {6, 76, 2},    {8, 77, 1.5},   {9.5, 76, 0.5}, {10, 74, 1},  {11, 72, 1},
                                            {12, 74, 1.5}, {13.5, 76, 0.5}, {14, 72, 1.5}, {15.5, 67, 0.5}}};
  for (double phrase : {16.0, 48.0}) {
    for (const MelodyNote& m : tune) {
      double f = Midi(m.note + 12);
      double len = m.length * kBeat + 0.8;
      mix.Note(phrase + m.beat, len, 0.14, 0.25, [f](double t) { return Bell(t, f); });
    }
  }

  // The arpeggio's echo: three eighths late, bouncing between the sides.
  const long long delay = Samples(3 * 0.5 * kBeat);
  for (int i = 0; i < frames; ++i) {
    double a = arpLoop.left[static_cast<size_t>(i)], b = arpLoop.right[static_cast<size_t>(i)];
    mix.Add(i, a, b);
    double g = 0.38;
    for (int tap = 1; tap <= 4; ++tap, g *= 0.45) {
      double v = 0.5 * (a + b) * g;
      mix.Add(i + tap * delay, tap % 2 ? 0.3 * v : v, tap % 2 ? v : 0.3 * v);
    }
  }

  Buffer out(static_cast<size_t>(frames) * 2);
  double peak = std::max(Peak(mix.left), Peak(mix.right));
  for (int i = 0; i < frames; ++i) {
    out[static_cast<size_t>(2 * i)] = mix.left[static_cast<size_t>(i)] * 0.8 / peak;
    out[static_cast<size_t>(2 * i + 1)] = mix.right[static_cast<size_t>(i)] * 0.8 / peak;
  }
  return {"background-music", 2, std::move(out)};
}

}  // namespace soundgen
