// The pose product the world uses for trigger poses must be Bullet's own, to the bit: a last-bit
// difference would drift a long run away from what it was.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/physics/bullet_glue.h"

namespace rb {
namespace {

btTransform randomPose(std::mt19937& rng) {
    std::uniform_real_distribution<float> angle(-3.2f, 3.2f), coord(-500.f, 500.f);
    btQuaternion q;
    q.setEulerZYX(angle(rng), angle(rng), angle(rng));
    return btTransform(q, btVector3(coord(rng), coord(rng), coord(rng)));
}

bool sameBits(const btTransform& a, const btTransform& b) {
    for (int r = 0; r < 3; ++r)
        if (std::memcmp(a.getBasis()[r].m_floats, b.getBasis()[r].m_floats, 3 * sizeof(float)) != 0) return false;
    return std::memcmp(a.getOrigin().m_floats, b.getOrigin().m_floats, 3 * sizeof(float)) == 0;
}

TEST(BulletGlue, ComposeIsBulletsProductToTheBit) {
    std::mt19937 rng(7);
    const btTransform identity = btTransform::getIdentity();
    // Zeros of either sign and the identity, where a reordered sum would show first.
    btTransform negativeZeros(btMatrix3x3(-0.f, 1.f, 0.f, -1.f, -0.f, 0.f, 0.f, -0.f, 1.f), btVector3(-0.f, 0.f, -0.f));
    const btTransform fixed[] = {identity, negativeZeros, randomPose(rng)};
    for (const btTransform& a : fixed)
        for (const btTransform& b : fixed) EXPECT_TRUE(sameBits(bt::compose(a, b), a * b));
    for (int i = 0; i < 10000; ++i) {
        const btTransform a = randomPose(rng), b = randomPose(rng);
        ASSERT_TRUE(sameBits(bt::compose(a, b), a * b)) << "pair " << i;
    }
}

}  // namespace
}  // namespace rb
