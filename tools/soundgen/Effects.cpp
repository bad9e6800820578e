// Interface sounds, impacts, crashes, fire and the slow-motion whooshes.
#include <cmath>

#include "tools/soundgen/Recipes.h"

namespace soundgen {
namespace {

// Each Make function fills a zero-initialised buffer by summing layers sample by sample, then
// passes it to Mono, which centres, fades and scales the mix into a finished sound. Where noise or
// random parameters are used, one Rng with a fixed seed serves the whole sound. Every draw
// advances it, so adding or removing one changes the random values of all later layers. Filters,
// resonators and oscillators carry state from sample to sample, so each layer or grain declares
// its own and runs them in time order.
constexpr double kPeak = 0.89;  // -1 dBFS

Sound Mono(std::string name, Buffer b, double peak = kPeak, double fadeIn = 0.001, double fadeOut = 0.01) {
  // The order matters: subtracting the mean after the fades would lift the zeroed end samples off
  // zero, and both steps can change the peak, so scaling comes last.
  RemoveDc(b);
  FadeEdges(b, fadeIn, fadeOut);
  Normalize(b, peak);
  return {std::move(name), 1, std::move(b)};
}

// A body-like thump: a falling low sine with a soft transient on top.
void AddThump(Buffer& b, double at, double f0, double f1, double tau, double gain, Rng& rng, double click = 0.3) {
  Sine osc;
  Biquad lp;
  lp.SetLowpass(1800);
  const int start = Samples(at);
  // After seven time constants the body is down to e^-7, about 0.001, so the cut is inaudible; tau
  // 0.12 gives 0.84 s. The loop also stops at the end of the buffer.
  const int len = Samples(tau * 7);
  for (int i = 0; i < len && start + i < static_cast<int>(b.size()); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = Glide(f0, f1, t, tau * 2);
    // Sine accumulates phase, so the falling pitch bends smoothly. The glide takes two time
    // constants, so f1 is reached when the body has faded to about 0.14.
    double body = osc.Next(f) * AttackDecay(t, 0.002, tau);
    // One noise value is drawn per rendered sample, so changing tau also shifts the random
    // sequence the caller sees afterwards.
    double transient = lp.Process(rng.Noise()) * Decay(t, 0.008) * click;
    b[static_cast<size_t>(start + i)] += gain * (body + transient);
  }
}

}  // namespace

Sound MakeClick() {
  Buffer b(static_cast<size_t>(Samples(0.045)));
  Sine hi, lo;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The lower tone lies an octave down and decays half as fast, so the click darkens as it dies.
    b[i] = 0.7 * hi.Next(3400) * AttackDecay(t, 0.0003, 0.0035) + 0.45 * lo.Next(1700) * AttackDecay(t, 0.0003, 0.007);
  }
  // The fade-in is shorter than the 0.3 ms attack; the default of 1 ms would blunt the onset.
  return Mono("click", std::move(b), 0.8, 0.0002, 0.005);
}

Sound MakePurchase() {
  // A rising bright arpeggio of bell tones ending on a held high note: a cash-register chime.
  Buffer b(static_cast<size_t>(Samples(1.1)));
  const double notes[] = {1318.51, 1661.22, 1975.53, 2637.02};  // E6 G#6 B6 E7
  const double starts[] = {0.0, 0.07, 0.14, 0.21};
  const double partials[][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.16, 0.08}};
  for (int n = 0; n < 4; ++n) {
    const double tau = n == 3 ? 0.38 : 0.16;
    const int start = Samples(starts[n]);
    for (const auto& p : partials) {
      Sine osc, detuned;
      // Notes ring on to the end of the buffer and overlap. The last is still near a tenth of its
      // level there, which is why the final fade is 50 ms.
      for (size_t i = static_cast<size_t>(start); i < b.size(); ++i) {
        double t = static_cast<double>(i - static_cast<size_t>(start)) / kRate;
        // Dividing by the partial's ratio makes higher partials die sooner: on the last note the
        // 4.16 partial has a time constant of 0.38 / 4.16, about 0.09 s.
        double env = AttackDecay(t, 0.002, tau / p[0]);
        // The second oscillator is 0.3% sharp and beats against the first, about 4 times a second
        // on the fundamental of the first note.
        b[i] += p[1] * env * (osc.Next(notes[n] * p[0]) + 0.5 * detuned.Next(notes[n] * p[0] * 1.003));
      }
    }
  }
  return Mono("purchase", std::move(b), kPeak, 0.0005, 0.05);
}

Sound MakeNoMoney() {
  // Two short low buzzes, muffled: a refusal.
  Buffer b(static_cast<size_t>(Samples(0.5)));
  Biquad lp1, lp2;
  lp1.SetLowpass(700, 0.9);
  lp2.SetLowpass(1100);
  double phase = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double g = Window(t, 0.17, 0.012) + 0.9 * Window(t - 0.24, 0.22, 0.012);
    // The pitch switches at 0.2 s, inside the silent gap between the buzzes (0.17 to 0.24 s), so
    // the jump is not heard.
    double f = t < 0.2 ? 118 : Glide(112, 92, t - 0.24, 0.22);
    phase += f / kRate;
    // Phase is counted in cycles, not radians, and kept in [0, 1) because the square and saw are
    // read straight from it.
    phase -= std::floor(phase);
    double square = phase < 0.5 ? 1.0 : -1.0;
    double saw = 2 * phase - 1;
    // The gate is applied after the filters, which keep running through the gap, so the second
    // buzz starts with them already settled.
    b[i] = g * lp2.Process(lp1.Process(0.6 * square + 0.4 * saw));
  }
  return Mono("no-money", std::move(b), 0.85);
}

namespace {

// A crash of a vehicle: a heavy thump, a burst of broadband noise whose brightness decays, metal
// ringing at inharmonic partials, and crunching debris that thins out.
Buffer Crash(uint64_t seed, double length, double metal, double glass) {
  Rng rng(seed);
  Buffer b(static_cast<size_t>(Samples(length)));
  AddThump(b, 0.0, 95, 38, 0.12, 1.0, rng, 0.6);
  AddThump(b, rng.Range(0.25, 0.4), 80, 40, 0.08, 0.45, rng);
  // The smash itself.
  {
    Biquad lp;
    for (size_t i = 0; i < b.size(); ++i) {
      double t = static_cast<double>(i) / kRate;
      // The filter is redesigned for every sample, but its history is kept, so the sweep stays
      // continuous.
      lp.SetLowpass(Glide(9000, 900, t, 0.6), 0.8);
      b[i] += 0.9 * Saturate(lp.Process(rng.Noise()) * AttackDecay(t, 0.002, 0.16), 2.5);
    }
  }
  // Bent metal.
  for (int k = 0; k < 14; ++k) {
    Resonator r(rng.Range(280, 4200), rng.Range(0.03, 0.18));
    double gain = metal * rng.Range(0.15, 0.4);
    const int start = Samples(rng.Range(0.0, 0.03));
    for (size_t i = static_cast<size_t>(start); i < b.size(); ++i) {
      double t = static_cast<double>(i - static_cast<size_t>(start)) / kRate;
      // The noise dies within a few milliseconds and only strikes the resonator; the ringing that
      // follows comes from the resonator's own decay.
      double excite = rng.Noise() * Decay(t, 0.004);
      b[i] += gain * r.Process(excite) * 6;
    }
  }
  // Debris: short crunchy grains, dense at first, then sparse.
  {
    double t = 0.02;
    while (t < length - 0.1) {
      Biquad bp;
      bp.SetBandpass(rng.Range(900, 6500), rng.Range(1.5, 5));
      double dur = rng.Range(0.004, 0.03);
      double amp = 0.9 * std::exp(-t / (length * 0.35)) * rng.Range(0.3, 1.0);
      const int start = Samples(t);
      for (int i = 0; i < Samples(dur * 4) && start + i < static_cast<int>(b.size()); ++i) {
        double u = static_cast<double>(i) / kRate;
        b[static_cast<size_t>(start + i)] += amp * bp.Process(rng.Noise()) * AttackDecay(u, 0.0005, dur) * 3;
      }
      // The gap grows with time: 4 to 30 ms near the start, four times that halfway through. It is
      // always positive, so the loop ends.
      t += rng.Range(0.004, 0.03) * (1 + 6 * t / length);
    }
  }
  // Shards of glass: high tinkles.
  for (int k = 0; k < static_cast<int>(glass * 14); ++k) {
    double at = rng.Range(0.03, length * 0.7);
    Resonator r(rng.Range(3000, 7500), rng.Range(0.03, 0.12));
    double gain = 0.35 * rng.Range(0.4, 1.0) * std::exp(-at / (length * 0.4));
    const int start = Samples(at);
    for (int i = 0; i < Samples(0.4) && start + i < static_cast<int>(b.size()); ++i) {
      double excite = i < 30 ? rng.Noise() : 0;
      b[static_cast<size_t>(start + i)] += gain * r.Process(excite) * 3;
    }
  }
  // Crunch: a soft overdrive on the normalised mix.
  Normalize(b, 1.0);
  // With the peak at 1, the drive acts the same whatever the layers added up to. Full scale stays
  // at 1 while quieter parts rise: 0.5 becomes about 0.72.
  for (double& v : b) v = Saturate(v, 1.6);
  return b;
}

}  // namespace

// The last two arguments weight metal and glass. Glass also sets the shard count, truncated: 0.3 *
// 14 = 4.2 gives 4 shards, while 1.0 in the other crash gives 14.
Sound MakeCrash() { return Mono("crash", Crash(11, 1.6, 1.0, 0.3), kPeak, 0.0005, 0.15); }
Sound MakeCrash1() { return Mono("crash-1", Crash(23, 1.4, 0.55, 1.0), kPeak, 0.0005, 0.15); }

Sound MakeExplosion() {
  Rng rng(31);
  const double length = 2.6;
  Buffer b(static_cast<size_t>(Samples(length)));
  Biquad lp1, lp2, rumble;
  Sine sub;
  rumble.SetLowpass(160);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double cutoff = Glide(4500, 140, t, 1.2);
    // Two equal low-passes in series give a steeper cut than one, so the boom closes down to a
    // dull rumble.
    lp1.SetLowpass(cutoff, 0.6);
    lp2.SetLowpass(cutoff, 0.6);
    double boom = lp2.Process(lp1.Process(rng.Noise())) * AttackDecay(t, 0.004, 0.55);
    double crack = rng.Noise() * Decay(t, 0.006) * 0.8;
    double low = sub.Next(Glide(62, 28, t, 0.8)) * AttackDecay(t, 0.006, 0.45);
    double tail = rumble.Process(rng.Noise()) * AttackDecay(t, 0.05, 0.9) * 2.5;
    b[i] = Saturate(1.6 * boom + crack + 0.9 * low + tail, 1.8);
  }
  // Burning debris crackles.
  for (double t = 0.12; t < 1.9; t += rng.Range(0.02, 0.12)) {
    Biquad hp;
    hp.SetHighpass(2500);
    double amp = 0.25 * std::exp(-t / 0.9) * rng.Range(0.3, 1.0);
    const int start = Samples(t);
    // There is no bounds check here: grains start before 1.9 s and last 10 ms, well inside the 2.6
    // s buffer. Keep that margin when changing either limit.
    for (int i = 0; i < Samples(0.01); ++i) b[static_cast<size_t>(start + i)] += amp * hp.Process(rng.Noise()) * Decay(i / double(kRate), 0.0015);
  }
  return Mono("explosion", std::move(b), kPeak, 0.0005, 0.3);
}

Sound MakeIgnite() {
  // Fwoomp: air rushing into a flame, then crackling.
  Rng rng(41);
  const double length = 1.3;
  Buffer b(static_cast<size_t>(Samples(length)));
  Biquad bp, lp;
  Sine whoomp;
  lp.SetLowpass(3000);
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The two glides meet at 1400 Hz at 0.18 s, so the band rises and falls without a jump.
    double centre = t < 0.18 ? Glide(250, 1400, t, 0.18) : Glide(1400, 600, t - 0.18, 0.8);
    bp.SetBandpass(centre, 0.9);
    double env = AttackDecay(t, 0.12, 0.35);
    double roar = bp.Process(lp.Process(rng.Noise())) * env * 2.2;
    double low = whoomp.Next(Glide(70, 140, t, 0.2)) * AttackDecay(t, 0.08, 0.18) * 0.7;
    b[i] = roar + low;
  }
  for (double t = 0.15; t < length - 0.1; t += rng.Range(0.015, 0.09)) {
    Biquad hp;
    hp.SetHighpass(rng.Range(1800, 4000));
    double amp = 0.3 * rng.Range(0.2, 1.0) * Window(t, length, 0.2);
    const int start = Samples(t);
    // This write is unchecked too; it relies on grains starting at least 0.1 s before the end and
    // lasting only 12 ms.
    for (int i = 0; i < Samples(0.012); ++i) b[static_cast<size_t>(start + i)] += amp * hp.Process(rng.Noise()) * Decay(i / double(kRate), 0.002);
  }
  return Mono("ignite", std::move(b), kPeak, 0.002, 0.15);
}

Sound MakeBoneCrack() {
  // A dry, sharp snap: a few splintering micro-cracks over a short woody body.
  Rng rng(53);
  Buffer b(static_cast<size_t>(Samples(0.28)));
  double t = 0;
  for (int k = 0; k < 5; ++k) {
    Resonator r1(rng.Range(2200, 4200), rng.Range(0.003, 0.008));
    Resonator r2(rng.Range(900, 1400), rng.Range(0.01, 0.02));
    Biquad hp;
    hp.SetHighpass(1500);
    double amp = (k == 0 ? 1.0 : rng.Range(0.3, 0.7));
    const int start = Samples(t);
    for (int i = 0; i < Samples(0.08) && start + i < static_cast<int>(b.size()); ++i) {
      double u = static_cast<double>(i) / kRate;
      // One excitation feeds both resonators and the high-pass, so the parts of a crack start
      // together and fuse into a single snap.
      double excite = rng.Noise() * Decay(u, 0.0006);
      double v = 6 * r1.Process(excite) + 3 * r2.Process(excite) + hp.Process(excite) * 1.5;
      b[static_cast<size_t>(start + i)] += amp * v;
    }
    // The last of the five cracks starts 20 to 50 ms after the first, close enough to be heard as
    // one splintering break.
    t += k == 0 ? rng.Range(0.008, 0.014) : rng.Range(0.004, 0.012);
  }
  Biquad bp;
  bp.SetBandpass(2500, 1.2);
  for (size_t i = 0; i < b.size(); ++i) {
    double u = static_cast<double>(i) / kRate;
    b[i] += 0.25 * bp.Process(rng.Noise()) * AttackDecay(u, 0.001, 0.03);
    b[i] = Saturate(b[i], 1.5);
  }
  return Mono("bone-crack", std::move(b), kPeak, 0.0002, 0.04);
}

// The name selects the recipe and also labels the result; an unrecognised name gets the last
// branch. The seed changes only the noise, as pitches, times and gains are fixed.
Sound MakeImpact(const std::string& name, uint64_t seed) {
  Rng rng(seed);
  Buffer b(static_cast<size_t>(Samples(0.6)));
  if (name == "impact_1") {  // a plain body thud
    AddThump(b, 0, 130, 58, 0.085, 1.0, rng, 0.35);
  } else if (name == "impact_3") {  // heavy and deep, the whole body on the ground
    AddThump(b, 0, 92, 40, 0.14, 1.0, rng, 0.25);
    AddThump(b, 0.004, 180, 90, 0.03, 0.4, rng, 0.2);
  } else if (name == "impact_4") {  // a slap on a limb and a short thud
    AddThump(b, 0, 190, 85, 0.055, 0.8, rng, 0.3);
    Biquad bp;
    bp.SetBandpass(1600, 1.1);
    for (int i = 0; i < Samples(0.06); ++i) b[static_cast<size_t>(i)] += 0.9 * bp.Process(rng.Noise()) * AttackDecay(i / double(kRate), 0.0008, 0.012);
  } else {  // impact_5: a thump and a smaller bounce
    AddThump(b, 0, 120, 50, 0.09, 1.0, rng, 0.3);
    AddThump(b, 0.13, 135, 60, 0.06, 0.45, rng, 0.3);
  }
  for (double& v : b) v = Saturate(v, 1.3);
  return Mono(name, std::move(b), kPeak, 0.0003, 0.05);
}

namespace {
// A whoosh: band-passed noise whose centre glides from f0 to f1, with a faint tone gliding along.
Buffer Whoosh(uint64_t seed, double length, double f0, double f1, double peakAt) {
  Rng rng(seed);
  Buffer b(static_cast<size_t>(Samples(length)));
  Biquad bp1a, bp1b, bp2;
  Sine tone;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double f = Glide(f0, f1, t, length);
    bp1a.SetBandpass(f, 2.0);
    bp1b.SetBandpass(f, 2.0);
    bp2.SetBandpass(f * 2, 3.0);
    double n = rng.Noise();
    // peakAt must lie strictly between 0 and length, since both sides divide by it or by the
    // remainder. The level climbs from 0 to 1 at peakAt and falls back towards 0 at the end.
    double env = t < peakAt ? std::pow(t / peakAt, 1.5) : std::pow(1 - (t - peakAt) / (length - peakAt), 1.3);
    b[i] = env * (3 * bp1b.Process(bp1a.Process(n)) + 0.3 * bp2.Process(n) + 0.12 * tone.Next(f * 0.25));
  }
  return b;
}
}  // namespace

Sound MakeSlowmotionIn() { return Mono("SlowmotionIn", Whoosh(61, 1.2, 3200, 180, 0.35), kPeak, 0.002, 0.05); }
// The sweep runs opposite to the one above, rising from 180 to 3200 Hz, and the loudest point
// moves late, to 0.65 s of 1.0 s.
Sound MakeSlowmotionOut() { return Mono("SlowmotionOut", Whoosh(67, 1.0, 180, 3200, 0.65), kPeak, 0.002, 0.05); }

}  // namespace soundgen
