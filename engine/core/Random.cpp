/*
 * Holds the game's random stream and picks the seeds it restarts from. InitState sets the run's
 * seed and clears the load count; StartLoad then chooses a seed for each load and restarts the
 * stream. Twist renews the generator's words once all are used.
 */
#include "engine/core/Random.h"

#include <optional>

namespace eng {

void MersenneTwister64::Twist() {
  auto mix = [](uint64_t a, uint64_t b, uint64_t far) {
    const uint64_t y = (a & kUpper) | (b & kLower);
    // 0 - (y & 1) is all ones for an odd y and zero for an even one.
    return far ^ (y >> 1) ^ (kMatrix & (0 - (y & 1)));
  };
  int k = 0;
  for (; k < kN - kM; ++k) state_[k] = mix(state_[k], state_[k + 1], state_[k + kM]);
  // From here the far word is one already renewed in this pass: k = 156 reads state_[0].
  for (; k < kN - 1; ++k) state_[k] = mix(state_[k], state_[k + 1], state_[k + kM - kN]);
  state_[kN - 1] = mix(state_[kN - 1], state_[0], state_[kM - 1]);
  next_ = 0;
}

}  // namespace eng

namespace eng::Random {

// Seeded as the engine's seed starts before anything sets it.
MersenneTwister64 detail::stream{1};

namespace {
uint64_t g_seed = 1;
uint64_t g_loadSeed = 1;
uint64_t g_loads = 0;
std::optional<uint64_t> g_nextLoadSeed;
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
  detail::stream.seed(seed);
}
uint64_t Seed() { return g_seed; }
uint64_t LoadSeed() { return g_loadSeed; }
void SetNextLoadSeed(uint64_t seed) { g_nextLoadSeed = seed; }

void StartLoad() {
  if (g_nextLoadSeed) g_loadSeed = *g_nextLoadSeed;
  else g_loadSeed = g_loads == 0 ? g_seed : Mix(g_seed ^ Mix(g_loads));
  g_nextLoadSeed.reset();
  // Counted for a set seed too, so later loads keep their own seeds.
  ++g_loads;
  detail::stream.seed(g_loadSeed);
}

}  // namespace eng::Random
