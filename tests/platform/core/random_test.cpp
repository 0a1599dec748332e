// The engine generator: ranges and seeding.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/core/random.h"

namespace rb {
namespace {

TEST(Random, IntRangeExcludesItsUpperBoundAndReachesBothEnds) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 2}, {-3, 4}, {5, 6}, {-10, -7}, {0, 100}};
    // A fixed seed makes the draws repeat from run to run, so the check that every value turns up
    // cannot fail by chance on one run only.
    Random::seed(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << ")");
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = Random::range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.b - c.a)) << "every value turns up";
    }
    // An empty or reversed range gives back its first bound.
    EXPECT_EQ(Random::range(7, 7), 7);
    EXPECT_EQ(Random::range(7, 3), 7);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range, 2^32 - 1, does not fit in an int, so it exercises the span
        // computation. The lower bound needs no check, as no int is below INT_MIN.
        const int v = Random::range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, FloatRangeStaysWithinItsBounds) {
    struct Case {
        float a, b;
    };
    const Case cases[] = {{0.f, 1.f}, {-2.5f, 2.5f}, {0.1f, 0.3f}, {1000.f, 1001.f}, {-1e-7f, 3e7f}};
    Random::seed(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.a << ", " << c.b << "]");
        // Each extreme starts at the opposite bound, so the draws have to pull them apart.
        float lo = c.b, hi = c.a;
        for (int i = 0; i < 20000; ++i) {
            const float v = Random::range(c.a, c.b);
            ASSERT_GE(v, c.a);
            // Unlike the int range, the float range may return its upper bound.
            ASSERT_LE(v, c.b);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // Spread over the range, not stuck at one end.
        EXPECT_LT(lo, c.a + (c.b - c.a) * 0.01f);
        EXPECT_GT(hi, c.b - (c.b - c.a) * 0.01f);
    }
    EXPECT_FLOAT_EQ(Random::range(3.f, 3.f), 3.f);
}

TEST(Random, SameSeedSameSequence) {
    // Reseeds and returns 65 values: 64 ints and one float scaled up to keep its digits, so both
    // kinds of draw are compared.
    auto draw = [](std::uint64_t seed) {
        Random::seed(seed);
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 64; ++i) out.push_back(static_cast<std::uint32_t>(Random::range(0, 1 << 30)));
        out.push_back(static_cast<std::uint32_t>(Random::range(0.f, 1.f) * 1e6f));
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_EQ(draw(0), draw(0)) << "a zero seed still makes a working generator";
    std::set<std::uint32_t> distinct;
    for (auto v : draw(0)) distinct.insert(v);
    // Leaves room for a few chance repeats among the 65 values; a generator stuck on one state
    // would give only one or two.
    EXPECT_GT(distinct.size(), 60u);
}

}  // namespace
}  // namespace rb
