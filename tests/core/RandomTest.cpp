// The game's random stream must stay the one stored runs and replays were recorded with: the
// generator against the standard library's, the mapping onto ranges against numbers drawn
// before it was written out.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/RandomEngine.h"

namespace {

using eng::MersenneTwister64;

TEST(RandomEngine, TheTwisterGivesTheStandardSequenceForEverySeedAndReseed) {
  for (uint64_t seed : {uint64_t{0}, uint64_t{1}, uint64_t{5489}, uint64_t{20261224}, ~uint64_t{0}}) {
    MersenneTwister64 ours(seed);
    std::mt19937_64 standard(seed);
    // Past several twists of the 312-word state.
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ours(), standard()) << "seed " << seed << ", draw " << i;
    ours.seed(seed ^ 0x5A5A);
    standard.seed(seed ^ 0x5A5A);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(ours(), standard()) << "reseeded " << seed << ", draw " << i;
  }
  // The standard's own check: the 10000th number of a default-seeded engine.
  MersenneTwister64 fresh;
  uint64_t last = 0;
  for (int i = 0; i < 10000; ++i) last = fresh();
  EXPECT_EQ(last, 9981545732273789042ull);
}

TEST(RandomEngine, TheProductByHalvesIsTheFullProduct) {
  const uint64_t values[] = {0, 1, 2, 0xFFFFFFFFu, 0x100000000ull, 0x1000001ull, 0x8000000000000000ull,
                             0xFFFFFFFFFFFFFFFFull, 0x123456789ABCDEF0ull, 0xFEDCBA9876543211ull};
  for (uint64_t a : values)
    for (uint64_t b : values) {
      const eng::Product128 halves = eng::Multiply128ByHalves(a, b), full = eng::Multiply128(a, b);
      EXPECT_EQ(halves.high, full.high) << a << " * " << b;
      EXPECT_EQ(halves.low, full.low) << a << " * " << b;
    }
  EXPECT_EQ(eng::Multiply128ByHalves(~uint64_t{0}, ~uint64_t{0}).high, ~uint64_t{0} - 1);
  EXPECT_EQ(eng::Multiply128ByHalves(~uint64_t{0}, ~uint64_t{0}).low, 1u);
}

// Hands out the numbers it was given, in order.
struct Scripted {
  std::vector<uint64_t> numbers;
  size_t next = 0;
  uint64_t operator()() { return numbers.at(next++); }
};

TEST(RandomEngine, ARangeDrawsAgainOnlyWhenTheLowHalfFallsUnderTheThreshold) {
  struct Case {
    uint64_t n;
    std::vector<uint64_t> numbers;
    uint64_t expected;
    size_t drawn;
  };
  const uint64_t top = ~uint64_t{0};
  const std::vector<Case> cases = {
      {3, {top}, 2, 1},                     // the top of the generator's range maps to the top
      {3, {0, 5}, 0, 2},                    // 0 * 3 leaves 0 < (2^64 mod 3): drawn again
      {3, {0x5555555555555556ull}, 1, 1},   // low half 2, over the threshold of 1: kept
      {10, {0x8000000000000000ull, 0x8000000000000001ull}, 5, 2},  // low 0 < 2^64 mod 10: drawn again
      {1, {0, top}, 0, 1},                  // one value: nothing to reject
  };
  for (const Case& c : cases) {
    Scripted gen{c.numbers};
    EXPECT_EQ(eng::UniformBelow(gen, c.n), c.expected) << "n = " << c.n;
    EXPECT_EQ(gen.next, c.drawn) << "n = " << c.n;
  }
}

// Drawn with the standard library's engine and uniform integers before the stream was written
// out (one line a seed: ranges 0..9, -1000000..6, the whole int range, -3.5..12.25 and value(),
// four times over). A change here changes every stored run.
TEST(Random, TheStreamIsTheOneStoredRunsWereRecordedWith) {
  struct Line {
    uint64_t seed;
    std::vector<std::string> expected;
  };
  const std::vector<Line> lines = {
      {1,
       {"1", "-863593", "-209530393", "-0x1.959d7cp+1", "0x1.6751d4p-2", "9", "-529245", "-1827830535",
        "0x1.5e67ecp+2", "0x1.453d06p-1", "0", "-443818", "1244045735", "-0x1.2fcp-7", "0x1.acb77p-2", "2",
        "-708134", "1302390085", "0x1.fcc7f8p+1", "0x1.146b04p-2"}},
      {20261224,
       {"7", "-518464", "43489685", "0x1.05bc24p+2", "0x1.d41d4p-6", "9", "-915821", "1751867229",
        "0x1.2d1058p+3", "0x1.eca3e2p-1", "2", "-200016", "568572390", "0x1.428078p+3", "0x1.a0cf38p-3", "0",
        "-479667", "1799098113", "0x1.4d805p-1", "0x1.fbf278p-3"}},
      {~uint64_t{0},
       {"0", "-282084", "-1982351769", "0x1.262488p+2", "0x1.df975ep-1", "5", "-719720", "-475837113",
        "-0x1.8020dap+1", "0x1.4cd8bp-2", "8", "-248657", "-1559143877", "0x1.3d9c22p+3", "0x1.b22d7p-2", "0",
        "-634850", "1654893062", "0x1.31dd98p+0", "0x1.de309p-3"}},
  };
  auto hex = [](float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(f));
    return std::string(buf);
  };
  for (const Line& line : lines) {
    eng::Random::InitState(line.seed);
    std::vector<std::string> drawn;
    for (int i = 0; i < 4; ++i) {
      drawn.push_back(std::to_string(eng::Random::Range(0, 10)));
      drawn.push_back(std::to_string(eng::Random::Range(-1000000, 7)));
      drawn.push_back(std::to_string(eng::Random::Range(-2147483647 - 1, 2147483647)));
      drawn.push_back(hex(eng::Random::Range(-3.5f, 12.25f)));
      drawn.push_back(hex(eng::Random::value()));
    }
    EXPECT_EQ(drawn, line.expected) << "seed " << line.seed;
  }
}

}  // namespace
