#pragma once
// The pieces of the game's random stream: the 64-bit Mersenne Twister and the mapping of its
// numbers onto a range. Together they give exactly the numbers the game has always drawn (the
// standard library's mt19937_64 with the GNU library's uniform integers), so stored runs and
// replays keep their outcomes, and the same on every platform's library.
//
// The generator is written out because the standard one's twist branches on the low bit of every
// word, which the processor cannot predict: it cost three times as much per number as this
// branch-free twist, and particle bursts draw thousands of numbers in a frame.
#include <cstdint>

namespace eng {

class MersenneTwister64 {
 public:
  using result_type = uint64_t;
  static constexpr uint64_t default_seed = 5489u;

  explicit MersenneTwister64(uint64_t seed = default_seed) { this->seed(seed); }

  void seed(uint64_t s) {
    state_[0] = s;
    for (int i = 1; i < kN; ++i)
      state_[i] = 6364136223846793005ull * (state_[i - 1] ^ (state_[i - 1] >> 62)) + static_cast<uint64_t>(i);
    next_ = kN;
  }

  static constexpr uint64_t min() { return 0; }
  static constexpr uint64_t max() { return ~uint64_t{0}; }

  uint64_t operator()() {
    if (next_ >= kN) Twist();
    uint64_t z = state_[next_++];
    z ^= (z >> 29) & 0x5555555555555555ull;
    z ^= (z << 17) & 0x71D67FFFEDA60000ull;
    z ^= (z << 37) & 0xFFF7EEE000000000ull;
    return z ^ (z >> 43);
  }

 private:
  static constexpr int kN = 312, kM = 156;
  static constexpr uint64_t kUpper = 0xFFFFFFFF80000000ull, kLower = 0x7FFFFFFFull;
  static constexpr uint64_t kMatrix = 0xB5026F5AA96619E9ull;

  // Makes the next 312 numbers' words; without a branch on each word's low bit.
  void Twist();

  uint64_t state_[kN];
  int next_ = kN;
};

// The 128-bit product of a and b: its high and low 64 bits.
struct Product128 {
  uint64_t high, low;
};
// Built from four 32-bit products, for a compiler without 128-bit integers.
inline Product128 Multiply128ByHalves(uint64_t a, uint64_t b) {
  const uint64_t aLo = a & 0xFFFFFFFFu, aHi = a >> 32, bLo = b & 0xFFFFFFFFu, bHi = b >> 32;
  const uint64_t ll = aLo * bLo, lh = aLo * bHi, hl = aHi * bLo, hh = aHi * bHi;
  const uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}
inline Product128 Multiply128(uint64_t a, uint64_t b) {
#ifdef __SIZEOF_INT128__
  __extension__ using Wide = unsigned __int128;
  const Wide p = static_cast<Wide>(a) * b;
  return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
#else
  return Multiply128ByHalves(a, b);
#endif
}

// A number in [0, n) from a generator of full 64-bit numbers, n > 0: the high half of the
// generator's number times n, drawing again in the rare case that would favour low results
// (multiply-and-shift with rejection, as the GNU library's uniform integers do).
template <class Generator>
uint64_t UniformBelow(Generator& gen, uint64_t n) {
  Product128 p = Multiply128(gen(), n);
  if (p.low < n) {
    const uint64_t threshold = (0 - n) % n;
    while (p.low < threshold) p = Multiply128(gen(), n);
  }
  return p.high;
}

}  // namespace eng
