#pragma once
// The one engine random generator (xoshiro128**). Our own mapping to ranges keeps a seeded run
// identical on every standard library.
#include <cstdint>

namespace rb {

class Random {
public:
    static void seed(std::uint64_t seed);
    static std::uint32_t nextU32();
    static int range(int minInclusive, int maxExclusive);   // [a, b); a when b <= a
    static float range(float minInclusive, float maxInclusive);  // [a, b]
    static float value();  // [0, 1]
};

}  // namespace rb
