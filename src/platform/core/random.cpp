/*
 * Keeps one generator state for the whole program: seed() fills it, nextU32() steps it, and the
 * other draws are mapped from nextU32(). Results therefore depend on the order of all calls, and
 * an unseeded run starts from the same fixed state each time.
 */
#include "platform/core/random.h"

#include <algorithm>

namespace rb {
namespace {

std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x3C6EF372u};

// k must be 1 to 31, since 0 would shift by 32, which is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::seed(std::uint64_t seed) {
    std::uint64_t x = seed;
    std::uint64_t a = splitmix(x), b = splitmix(x);
    s[0] = static_cast<std::uint32_t>(a);
    s[1] = static_cast<std::uint32_t>(a >> 32);
    s[2] = static_cast<std::uint32_t>(b);
    s[3] = static_cast<std::uint32_t>(b >> 32);
    // From an all-zero state nextU32() would return nothing but zeros.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
}

std::uint32_t Random::nextU32() {
    const std::uint32_t result = rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

int Random::range(int a, int b) {
    // An empty range takes no draw, so the sequence does not move on.
    if (b <= a) return a;
    // Widened before subtracting, as b - a can overflow an int. With a = 10, b = 20 and a draw of
    // 0x80000000, span is 10, r is 5 and the result is 15.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    // Multiply-shift keeps the bias below 2^-32 per draw, well under anything a game notices.
    const std::uint64_t r = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    return static_cast<int>(a + static_cast<std::int64_t>(r));
}

float Random::value() { return static_cast<float>(nextU32() / 4294967295.0); }

float Random::range(float a, float b) {
    const float v = a + (b - a) * value();
    // Rounding in the sum can land a hair past b.
    return b >= a ? std::clamp(v, a, b) : std::clamp(v, b, a);
}

}  // namespace rb
