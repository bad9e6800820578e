// Engine loops, one per vehicle. Each loop is exactly periodic: every event (a firing, a
// ratchet tick, a rattle) sits at a fixed place in the loop, and noise is read from a table of
// the loop's length, so after a settling pre-roll the last loop length of output joins its own
// start without a seam. The game changes the pitch with the vehicle's speed.
#include <cmath>
#include <vector>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

constexpr double kLoopSeconds = 2.0;
constexpr double kPreRollSeconds = 3.0;

struct Band {
  double freq, tau, gain;
};

// Renders `events` (sample offsets within the loop with amplitudes) through an exciter and a
// set of resonators, plus looping noise through a band, into one loop.
struct LoopSpec {
  uint64_t seed;
  std::vector<std::pair<int, double>> events;
  double pulseWidth;  // seconds of the half-sine kick of each event
  double eventNoise;  // noise burst with each event
  std::vector<Band> bands;
  double direct;      // the exciter heard unfiltered (low-passed)
  double lowpass;
  double hum;         // continuous noise floor
  double humFreq, humQ;
  double humWobbleHz;  // amplitude wobble of the noise floor (a whole number of cycles per loop)
};

Buffer RenderLoop(const LoopSpec& s) {
  const int L = Samples(kLoopSeconds), pre = Samples(kPreRollSeconds);
  Rng rng(s.seed);
  std::vector<double> noise(static_cast<size_t>(L));
  for (double& n : noise) n = rng.Noise();
  // The excitation of one loop.
  std::vector<double> excite(static_cast<size_t>(L), 0.0);
  const int width = std::max(2, Samples(s.pulseWidth));
  for (auto [pos, amp] : s.events) {
    for (int i = 0; i < width * 3; ++i) {
      size_t at = static_cast<size_t>((pos + i) % L);
      double kick = i < width ? std::sin(std::numbers::pi * i / width) : 0.0;
      double burst = noise[(at * 7 + 13) % static_cast<size_t>(L)] * std::exp(-static_cast<double>(i) / width);
      excite[at] += amp * (kick + s.eventNoise * burst);
    }
  }
  std::vector<Resonator> res;
  for (const Band& b : s.bands) res.emplace_back(b.freq, b.tau);
  Biquad lp, lp2, humBand;
  lp.SetLowpass(s.lowpass);
  lp2.SetLowpass(s.lowpass);
  humBand.SetBandpass(s.humFreq, s.humQ);
  Buffer out(static_cast<size_t>(L));
  for (int j = 0; j < pre + L; ++j) {
    const int p = ((j - pre) % L + L) % L;
    const double e = excite[static_cast<size_t>(p)];
    double y = s.direct * e;
    for (size_t k = 0; k < res.size(); ++k) y += s.bands[k].gain * res[k].Process(e);
    double wobble = 1 + 0.5 * std::sin(kTwoPi * s.humWobbleHz * p / kRate);
    y += s.hum * wobble * humBand.Process(noise[static_cast<size_t>(p)]);
    y = lp2.Process(lp.Process(y));
    if (j >= pre) out[static_cast<size_t>(p)] = y;
  }
  return out;
}

// Firings at an exact rate with a repeating amplitude pattern (the engine's character).
std::vector<std::pair<int, double>> Firings(double hz, const std::vector<double>& pattern, double jitter, Rng& rng) {
  const int L = Samples(kLoopSeconds);
  const int n = static_cast<int>(std::lround(hz * kLoopSeconds));
  std::vector<std::pair<int, double>> events;
  for (int k = 0; k < n; ++k) {
    double amp = pattern[static_cast<size_t>(k) % pattern.size()] * (1 + jitter * rng.Noise());
    events.push_back({static_cast<int>(static_cast<long long>(k) * L / n), amp});
  }
  return events;
}

Sound Finish(std::string name, Buffer b) {
  RemoveDc(b);
  Normalize(b, 0.8);
  return {std::move(name), 1, std::move(b)};
}

}  // namespace

Sound MakeEngineLoop(int vehicle) {
  std::string name = "engine_" + std::to_string(vehicle);
  Rng rng(500 + static_cast<uint64_t>(vehicle));
  LoopSpec s;
  s.seed = 900 + static_cast<uint64_t>(vehicle);
  switch (vehicle) {
    case 0: {  // bicycle: freewheel ratchet ticking over the hiss of the tyres
      s.events = Firings(20, {1.0, 0.8, 0.9, 0.75}, 0.15, rng);
      s.pulseWidth = 0.00015;
      s.eventNoise = 0.5;
      s.bands = {{4300, 0.0025, 0.9}, {2700, 0.004, 0.6}, {6800, 0.0015, 0.4}};
      s.direct = 0.3;
      s.lowpass = 12000;
      s.hum = 0.45, s.humFreq = 900, s.humQ = 0.5, s.humWobbleHz = 2.5;
      break;
    }
    case 1: {  // shopping cart: caster wheels rattling and the wire basket jingling
      for (int k = 0; k < 70; ++k) {
        int pos = static_cast<int>(rng.Uniform() * Samples(kLoopSeconds));
        s.events.push_back({pos, rng.Range(0.2, 1.0)});
      }
      s.pulseWidth = 0.0004;
      s.eventNoise = 0.8;
      s.bands = {{640, 0.05, 0.5}, {1130, 0.04, 0.45}, {1720, 0.03, 0.4}, {2480, 0.025, 0.35}, {3350, 0.02, 0.3}};
      s.direct = 0.4;
      s.lowpass = 9000;
      s.hum = 0.6, s.humFreq = 180, s.humQ = 0.7, s.humWobbleHz = 7;
      break;
    }
    case 2: {  // motorbike: a buzzing two-stroke single, bright and raspy
      s.events = Firings(45, {1.0, 0.92, 0.97, 0.9, 1.0, 0.94}, 0.06, rng);
      s.pulseWidth = 0.0018;
      s.eventNoise = 0.35;
      s.bands = {{180, 0.03, 0.8}, {620, 0.015, 0.6}, {1500, 0.008, 0.35}, {3100, 0.004, 0.2}};
      s.direct = 0.5;
      s.lowpass = 6000;
      s.hum = 0.12, s.humFreq = 2500, s.humQ = 0.8, s.humWobbleHz = 45;
      break;
    }
    case 3: {  // go-kart: a small four-stroke single that putters and clatters
      s.events = Firings(28, {1.0, 0.85, 0.95, 0.8, 1.0, 0.9, 0.88, 0.82}, 0.08, rng);
      s.pulseWidth = 0.0025;
      s.eventNoise = 0.5;
      s.bands = {{250, 0.025, 0.9}, {820, 0.012, 0.5}, {2200, 0.005, 0.25}};
      s.direct = 0.45;
      s.lowpass = 5000;
      s.hum = 0.1, s.humFreq = 3500, s.humQ = 1.0, s.humWobbleHz = 28;
      break;
    }
    default: {  // monster truck: a deep, uneven V8 rumble
      s.events = Firings(52, {1.0, 0.7, 0.9, 0.55, 1.0, 0.65, 0.85, 0.6}, 0.05, rng);
      s.pulseWidth = 0.004;
      s.eventNoise = 0.4;
      s.bands = {{65, 0.06, 1.0}, {130, 0.04, 0.7}, {310, 0.02, 0.45}, {700, 0.01, 0.3}, {1150, 0.006, 0.2}};
      s.direct = 0.35;
      s.lowpass = 2800;
      s.hum = 0.15, s.humFreq = 90, s.humQ = 0.8, s.humWobbleHz = 6.5;
      break;
    }
  }
  return Finish(std::move(name), RenderLoop(s));
}

}  // namespace soundgen
