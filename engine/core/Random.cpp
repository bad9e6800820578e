#include "engine/core/Random.h"

#include <optional>
#include <random>

namespace eng::Random {
namespace {
uint64_t g_seed = 1;
uint64_t g_loadSeed = 1;
uint64_t g_loads = 0;
std::optional<uint64_t> g_nextLoadSeed;
std::mt19937_64& Gen() {
  static std::mt19937_64 gen(g_seed);
  return gen;
}
// SplitMix64's finaliser: neighbouring inputs give unrelated seeds.
uint64_t Mix(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}
}  // namespace

void InitState(uint64_t seed) {
  g_seed = seed;
  g_loadSeed = seed;
  g_loads = 0;
  g_nextLoadSeed.reset();
  Gen().seed(seed);
}
uint64_t Seed() { return g_seed; }
uint64_t LoadSeed() { return g_loadSeed; }
void SetNextLoadSeed(uint64_t seed) { g_nextLoadSeed = seed; }

void StartLoad() {
  if (g_nextLoadSeed) g_loadSeed = *g_nextLoadSeed;
  else g_loadSeed = g_loads == 0 ? g_seed : Mix(g_seed ^ Mix(g_loads));
  g_nextLoadSeed.reset();
  ++g_loads;
  Gen().seed(g_loadSeed);
}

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
