#pragma once
// The game's seeded random source. One generator for the whole run so that a run is
// reproducible from its seed.
#include <cstdint>

namespace eng::Random {
void InitState(uint64_t seed);
uint64_t Seed();
// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float value();
}  // namespace eng::Random
