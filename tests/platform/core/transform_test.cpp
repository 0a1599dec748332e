// Transforms: world pose through parents, re-parenting, Euler angles (z, then x, then y) and the
// cached world matrix.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/engine.h"

namespace rb {
namespace {

constexpr float kEps = 1e-4f;

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                         << b.y << ", " << b.z << ")";
}

// Same rotation, whichever sign the quaternion has.
::testing::AssertionResult same(const glm::quat& a, const glm::quat& b) {
    if (std::abs(glm::dot(a, b)) > 1.f - 1e-5f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ, dot " << glm::dot(a, b);
}

class Transforms : public ::testing::Test {
protected:
    Engine engine;
    Transform& make(const char* name, Transform* parent = nullptr) {
        return engine.createObject(name, parent).transform();
    }
};

TEST_F(Transforms, ChildWorldPoseComposesThroughItsParents) {
    Transform& parent = make("Parent");
    parent.setLocalPosition({1, 2, 3});
    parent.setLocalEulerAngles({0, 90, 0});
    parent.setLocalScale(glm::vec3(2.f));
    Transform& child = make("Child", &parent);
    child.setLocalPosition({1, 0, 0});
    child.setLocalEulerAngles({0, 90, 0});
    Transform& grandchild = make("Grandchild", &child);
    grandchild.setLocalPosition({0, 0, 1});

    // A quarter turn about y takes +x to -z; the parent's scale doubles the offset.
    EXPECT_TRUE(near(child.position(), {1, 2, 1}));
    EXPECT_TRUE(near(child.eulerAngles(), {0, 180, 0}));
    EXPECT_TRUE(near(child.forward(), {0, 0, -1}));
    EXPECT_TRUE(near(grandchild.position(), {1, 2, -1}));
    EXPECT_TRUE(near(grandchild.lossyScale(), glm::vec3(2.f)));
    EXPECT_TRUE(near(parent.inverseTransformPoint(grandchild.position()), {2, 0, 0}));

    // Moving the parent after the children's world values were read moves them too.
    parent.setPosition({0, 0, 0});
    EXPECT_TRUE(near(grandchild.position(), {0, 0, -4}));
    child.setPosition({5, 5, 5});
    EXPECT_TRUE(near(child.position(), {5, 5, 5}));
    EXPECT_TRUE(near(child.localPosition(), {-2.5f, 2.5f, 2.5f}));
    child.setRotation(Transform::euler({0, 0, 0}));
    EXPECT_TRUE(same(child.localRotation(), Transform::euler({0, -90, 0})));
}

// The shortcuts must give the very bits the long way gives: a run's result rests on them.
TEST_F(Transforms, ShortcutsMatchTheLongWayBitForBit) {
    Transform& root = make("Root");
    root.setLocalPosition({-0.f, 3.7f, -1e-3f});
    root.setLocalEulerAngles({10, 33, -7});
    root.setLocalScale({1.5f, 0.8f, 1.1f});
    Transform& mid = make("Mid", &root);
    mid.setLocalPosition({0.3f, -0.f, 12.9f});
    mid.setLocalEulerAngles({0, -71, 4});
    Transform& leaf = make("Leaf", &mid);
    Transform& twin = make("Twin", &mid);
    const auto bits = [](const glm::vec3& v) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                                          std::bit_cast<std::uint32_t>(v.z)};
    };
    const glm::vec3 p{-4.25f, 0.125f, 1033.7f};
    const glm::quat q = glm::normalize(glm::quat(0.9f, 0.05f, -0.4f, 0.02f));
    for (int round = 0; round < 2; ++round) {
        leaf.setPositionAndRotation(p, q);
        twin.setPosition(p);
        twin.setRotation(q);
        EXPECT_EQ(leaf.localPosition(), twin.localPosition());
        EXPECT_EQ(leaf.localRotation(), twin.localRotation());
        // Read while stale (no matrix built yet), then from the built matrix.
        for (Transform* t : {&root, &mid, &leaf}) {
            const glm::vec3 early = t->position();
            EXPECT_EQ(bits(early), bits(glm::vec3(t->localToWorld()[3]))) << t->gameObject().name();
            EXPECT_EQ(bits(early), bits(t->position()));
        }
        root.setLocalPosition({-0.f, -0.f, 2.f});  // a negative zero at the root stays a plain zero
    }
    EXPECT_EQ(bits(root.position())[0], 0u);
}

TEST_F(Transforms, ReparentingKeepsTheWorldPoseUnlessAskedNotTo) {
    Transform& a = make("A");
    a.setLocalPosition({10, 0, 0});
    a.setLocalEulerAngles({0, 0, 90});
    Transform& b = make("B");
    b.setLocalPosition({10, 1, 0});
    b.setParent(&a);
    EXPECT_TRUE(near(b.position(), {10, 1, 0}));
    EXPECT_TRUE(near(b.localPosition(), {1, 0, 0}));
    EXPECT_TRUE(same(b.rotation(), glm::quat(1, 0, 0, 0)));
    EXPECT_EQ(a.childCount(), 1);
    EXPECT_TRUE(b.isChildOf(a));

    Transform& c = make("C");
    c.setLocalPosition({1, 0, 0});
    c.setParent(&a, false);
    EXPECT_TRUE(near(c.localPosition(), {1, 0, 0}));
    EXPECT_TRUE(near(c.position(), {10, 1, 0}));
    EXPECT_EQ(c.siblingIndex(), 1);

    c.setParent(nullptr);
    EXPECT_TRUE(near(c.position(), {10, 1, 0}));
    EXPECT_EQ(a.childCount(), 1);

    // A transform cannot go under its own descendant.
    b.setParent(nullptr);
    a.setParent(&b);
    b.setParent(&a);
    EXPECT_EQ(b.parent(), nullptr);
    EXPECT_EQ(&a.root(), &b);
}

TEST_F(Transforms, EulerAnglesApplyZThenXThenY) {
    const glm::quat q = Transform::euler({90, 90, 90});
    // z takes +x to +y, x then takes +y to +z, y then takes +z to +x.
    EXPECT_TRUE(near(q * glm::vec3(1, 0, 0), {1, 0, 0}));
    // z takes +y to -x, x leaves it, y takes -x to +z.
    EXPECT_TRUE(near(q * glm::vec3(0, 1, 0), {0, 0, 1}));
    EXPECT_TRUE(same(Transform::euler({30, 40, 50}),
                     glm::angleAxis(glm::radians(40.f), glm::vec3(0, 1, 0)) *
                         glm::angleAxis(glm::radians(30.f), glm::vec3(1, 0, 0)) *
                         glm::angleAxis(glm::radians(50.f), glm::vec3(0, 0, 1))));
}

TEST_F(Transforms, EulerAnglesOfZeroAreTheTurnsTakenTheLongWayToTheBit) {
    // Zero turns are the identity without the sines; every mix of signed zeros must still read as
    // the three turns would, sign bits included.
    const auto bits = [](const glm::quat& q) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(q.w), std::bit_cast<std::uint32_t>(q.x),
                                          std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z)};
    };
    for (int signs = 0; signs < 8; ++signs) {
        const glm::vec3 d{signs & 1 ? -0.f : 0.f, signs & 2 ? -0.f : 0.f, signs & 4 ? -0.f : 0.f};
        const glm::vec3 r = glm::radians(d);
        const glm::quat longWay = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                                  glm::angleAxis(r.z, glm::vec3(0, 0, 1));
        EXPECT_EQ(bits(Transform::euler(d)), bits(longWay)) << "signs " << signs;
    }
}

// A rotation met again keeps its normalised form, and so does a world rotation worked out of the
// same chain: one that differs in its last bit or in the sign of a zero must be worked out anew,
// the world rotation's inverse with it.
TEST_F(Transforms, KeptNormalisationsFollowEveryBitOfTheirInputs) {
    const auto bits = [](const glm::quat& q) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(q.w), std::bit_cast<std::uint32_t>(q.x),
                                          std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z)};
    };
    const glm::quat first{0.9f, 0.05f, -0.4f, 0.f};  // not of unit length
    const glm::quat seconds[] = {first, {std::nextafter(first.w, 2.f), first.x, first.y, first.z},
                                 {first.w, first.x, first.y, -0.f}};
    const glm::quat turn = glm::normalize(glm::quat(0.3f, -0.7f, 0.2f, 0.6f));
    enum Way { Local, BothUnderAParent, ParentTurned };
    for (const Way way : {Local, BothUnderAParent, ParentTurned})
        for (const glm::quat& second : seconds) {
            // `moved` meets the first rotation, then the second; `fresh` only the second.
            std::vector<std::uint32_t> got[2];
            for (int run = 0; run < 2; ++run) {
                Transform& parent = make("Parent");
                parent.setLocalRotation(turn);
                Transform& t = make("T", &parent);
                Transform& leaf = make("Leaf", &t);
                const auto give = [&](const glm::quat& q) {
                    switch (way) {
                        case Local: t.setLocalRotation(q); break;
                        case BothUnderAParent: t.setPositionAndRotation({1.f, 2.f, 3.f}, q); break;
                        case ParentTurned: parent.setLocalRotation(q); break;
                    }
                };
                if (run == 0) {
                    give(first);
                    (void)t.rotation();
                    leaf.setRotation(turn);  // the inverse of t's world rotation, kept
                }
                give(second);
                leaf.setRotation(turn);
                for (const glm::quat& q : {parent.localRotation(), parent.rotation(), t.localRotation(), t.rotation(),
                                            leaf.localRotation(), leaf.rotation()})
                    for (std::uint32_t b : bits(q)) got[run].push_back(b);
            }
            EXPECT_EQ(got[0], got[1]) << "way " << way << ", second w " << second.w << " z " << second.z;
        }
}

TEST_F(Transforms, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{80, 200, 359}, {80, 200, 359}},
        {{0, 725, 0}, {0, 5, 0}},
        {{90, 30, 0}, {90, 30, 0}},    // looking straight down: y carries the whole turn
        {{270, 45, 0}, {270, 45, 0}},  // and straight up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << ", " << c.in.y << ", " << c.in.z);
        Transform& t = make("T");
        t.setLocalEulerAngles(c.in);
        EXPECT_TRUE(near(t.localEulerAngles(), c.out, 0.05f));
        EXPECT_TRUE(same(Transform::euler(t.localEulerAngles()), Transform::euler(c.in)));
    }
}

TEST_F(Transforms, TranslateAndRotateInLocalOrWorldSpace) {
    Transform& t = make("T");
    t.setLocalEulerAngles({0, 90, 0});
    t.translate({0, 0, 1});
    EXPECT_TRUE(near(t.position(), {1, 0, 0})) << "local forward after a quarter turn is +x";
    t.translate({0, 0, 1}, true);
    EXPECT_TRUE(near(t.position(), {1, 0, 1}));
    t.rotate({0, 90, 0});
    EXPECT_TRUE(near(t.forward(), {0, 0, -1}));
    t.setRotation(glm::quat(1, 0, 0, 0));
    t.rotate({90, 0, 0}, true);
    t.rotate({0, 90, 0}, true);
    EXPECT_TRUE(near(t.up(), {1, 0, 0}));
}

TEST_F(Transforms, VersionChangesWhenAnyAncestorMoves) {
    Transform& a = make("A");
    Transform& b = make("B", &a);
    Transform& c = make("C", &b);
    Transform& other = make("Other");
    unsigned seen = c.version();
    a.setLocalPosition({1, 0, 0});
    EXPECT_NE(c.version(), seen) << "a grandparent's move changes the grandchild's pose";
    seen = c.version();
    a.setLocalPosition({2, 0, 0});  // nothing was read in between
    EXPECT_NE(c.version(), seen);
    seen = c.version();
    other.setLocalPosition({3, 0, 0});
    EXPECT_EQ(c.version(), seen);
    c.setParent(&other);
    EXPECT_NE(c.version(), seen);
    EXPECT_TRUE(near(c.position(), {2, 0, 0}));
}

TEST_F(Transforms, FindFollowsAPathOfChildNames) {
    Transform& car = make("Car");
    Transform& body = make("Body", &car);
    Transform& wheels = make("Wheels", &body);
    EXPECT_EQ(car.find("Body/Wheels"), &wheels);
    EXPECT_EQ(car.find("Body"), &body);
    EXPECT_EQ(car.find("Wheels"), nullptr);
    EXPECT_EQ(car.find("Body/Nope"), nullptr);
}

}  // namespace
}  // namespace rb
