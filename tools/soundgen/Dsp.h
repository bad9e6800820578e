#pragma once
// Small building blocks for synthesising the game's sounds: a seeded random source, filters,
// oscillators and buffer helpers. Everything is deterministic: the same build always writes
// the same samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

// xorshift64*: fixed sequence per seed, independent of the standard library.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {
    if (!s_) s_ = 1;
  }
  uint64_t Next() {
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    return s_ * 0x2545F4914F6CDD1Dull;
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  // Uniform in [-1, 1).
  double Noise() { return 2 * Uniform() - 1; }

 private:
  uint64_t s_;
};

// A biquad section (cookbook coefficients), direct form I. Set* may be called per sample for sweeps.
class Biquad {
 public:
  void SetLowpass(double freq, double q = 0.707) { Design(freq, q, Kind::Low); }
  void SetHighpass(double freq, double q = 0.707) { Design(freq, q, Kind::High); }
  // Peak gain 1 at the centre frequency.
  void SetBandpass(double freq, double q) { Design(freq, q, Kind::Band); }
  double Process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  enum class Kind { Low, High, Band };
  void Design(double freq, double q, Kind kind) {
    freq = std::clamp(freq, 10.0, kRate * 0.45);
    const double w = kTwoPi * freq / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    switch (kind) {
      case Kind::Low:
        b0_ = (1 - c) / 2, b1_ = 1 - c, b2_ = (1 - c) / 2;
        break;
      case Kind::High:
        b0_ = (1 + c) / 2, b1_ = -(1 + c), b2_ = (1 + c) / 2;
        break;
      case Kind::Band:
        b0_ = alpha, b1_ = 0, b2_ = -alpha;
        break;
    }
    b0_ /= a0, b1_ /= a0, b2_ /= a0;
    a1_ = -2 * c / a0;
    a2_ = (1 - alpha) / a0;
  }
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A decaying sine ringing at `freq` when struck: the resonator of bells, bodies and exhausts.
class Resonator {
 public:
  Resonator(double freq, double decaySeconds) {
    const double r = std::exp(-1.0 / (decaySeconds * kRate));
    const double w = kTwoPi * freq / kRate;
    a1_ = 2 * r * std::cos(w);
    a2_ = -r * r;
    norm_ = std::sin(w);
  }
  double Process(double x) {
    double y = x * norm_ + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double a1_, a2_, norm_;
  double y1_ = 0, y2_ = 0;
};

// A sine whose frequency may change every sample.
class Sine {
 public:
  double Next(double freq) {
    double v = std::sin(phase_);
    phase_ += kTwoPi * freq / kRate;
    if (phase_ > kTwoPi) phase_ -= kTwoPi;
    return v;
  }

 private:
  double phase_ = 0;
};

// Exponential glide from a to b over `seconds`, then b.
inline double Glide(double a, double b, double t, double seconds) {
  if (t >= seconds) return b;
  return a * std::pow(b / a, t / seconds);
}

inline double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }

// Linear attack to 1 over `attack`, then exponential decay with time constant `tau`.
inline double AttackDecay(double t, double attack, double tau) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

// Smooth 0..1..0 over [0, length] with raised-cosine edges of `edge` seconds.
inline double Window(double t, double length, double edge) {
  if (t < 0 || t > length) return 0;
  auto rise = [edge](double x) { return x >= edge ? 1.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * x / edge); };
  return std::min(rise(t), rise(length - t));
}

using Buffer = std::vector<double>;

// Short fades at both ends so a one-shot never starts or stops with a click.
inline void FadeEdges(Buffer& b, double inSeconds, double outSeconds) {
  const size_t in = static_cast<size_t>(Samples(inSeconds)), out = static_cast<size_t>(Samples(outSeconds));
  for (size_t i = 0; i < in && i < b.size(); ++i) b[i] *= static_cast<double>(i) / static_cast<double>(in);
  for (size_t i = 0; i < out && i < b.size(); ++i) b[b.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(out);
}

inline double Peak(const Buffer& b) {
  double p = 0;
  for (double v : b) p = std::max(p, std::abs(v));
  return p;
}

// Scales to the given peak (a little below full scale, so nothing clips).
inline void Normalize(Buffer& b, double peak) {
  double p = Peak(b);
  if (p <= 0) return;
  for (double& v : b) v *= peak / p;
}

inline void RemoveDc(Buffer& b) {
  double mean = 0;
  for (double v : b) mean += v;
  mean /= std::max<size_t>(b.size(), 1);
  for (double& v : b) v -= mean;
}

// Soft saturation (for crunch) that keeps small signals unchanged.
inline double Saturate(double x, double drive) { return std::tanh(x * drive) / std::tanh(drive); }

}  // namespace soundgen
