#include "engine/core/Random.h"

#include <random>

namespace eng::Random {
namespace {
uint64_t g_seed = 1;
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(g_seed);
  return gen;
}
}  // namespace

void InitState(uint64_t seed) {
  g_seed = seed;
  Gen().seed(seed);
}
uint64_t Seed() { return g_seed; }

int Range(int lo, int hi) {
  if (hi <= lo) return lo;
  std::uniform_int_distribution<int> d(lo, hi - 1);
  return d(Gen());
}

float Range(float lo, float hi) {
  if (hi < lo) std::swap(lo, hi);
  if (hi == lo) return lo;
  // Inclusive top: draw on a 2^24 grid so both ends are reachable.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  return lo + (hi - lo) * (static_cast<float>(d(Gen())) / static_cast<float>(1u << 24));
}

float value() { return Range(0.f, 1.f); }
}  // namespace eng::Random
