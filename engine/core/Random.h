#pragma once
// The game's seeded random source. One generator for the whole run so that a run is
// reproducible from its seed.
//
// Every scene load starts the generator again, so that what a level draws never depends on what
// was drawn before it: the first load of an engine from the engine's seed itself (a run that
// draws nothing before its first load is the same with or without this), each later load from a
// seed made of the engine's seed and the load's number, or from the seed set for it with
// SetNextLoadSeed (a replay plays its level from the seed the level was recorded with).
#include <cstdint>
#include <utility>

#include "engine/core/RandomEngine.h"

namespace eng::Random {
// Starts the generator at `seed` and counts scene loads from zero again (the engine calls it
// when it starts).
void InitState(uint64_t seed);
uint64_t Seed();
// The seed the last scene load started the generator from (the engine's seed before any load).
uint64_t LoadSeed();
// The next scene load starts from `seed` instead of its own.
void SetNextLoadSeed(uint64_t seed);
// Called by the scene manager at each load, between the old scene's end and the new one's build.
void StartLoad();

namespace detail {
// The one stream. Drawn from inline: a particle burst draws thousands of numbers in a frame.
extern MersenneTwister64 stream;
}  // namespace detail

// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
inline int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(UniformBelow(detail::stream, span)));
}

// A float range's draw, planned before it is taken (a particle burst plans each of its ranges once
// and takes thousands of numbers from them): the ordered bounds, and whether the range is more
// than one value, which is when it draws from the stream at all. Numbers fall on a 2^24 grid, so
// both ends are reachable.
constexpr uint32_t kGrid = 1u << 24;
// The grid step a drawing range takes from the stream.
inline uint32_t GridStep() { return static_cast<uint32_t>(UniformBelow(detail::stream, uint64_t{kGrid} + 1)); }
struct FloatDraw {
  float lo = 0, hi = 0;
  bool draws = false;
  static FloatDraw Of(float a, float b) {
    if (b < a) std::swap(a, b);
    return {a, b, !(b == a)};
  }
  // The number a drawn grid step makes. At most 2^24: exact as a float, and a signed 32-bit
  // number converts in one instruction.
  float At(uint32_t step) const {
    return lo + (hi - lo) * (static_cast<float>(static_cast<int32_t>(step)) / static_cast<float>(kGrid));
  }
  float Take() const { return draws ? At(GridStep()) : lo; }
};

// Float in [minInclusive, maxInclusive].
inline float Range(float minInclusive, float maxInclusive) { return FloatDraw::Of(minInclusive, maxInclusive).Take(); }

// Float in [0, 1].
inline float value() { return Range(0.f, 1.f); }
}  // namespace eng::Random
