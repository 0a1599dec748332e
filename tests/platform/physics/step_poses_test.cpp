// Drawing between physics steps: the poses a body keeps of its last step, the snap when game code
// places it, the fraction of a step a frame leaves over, and the offset that draws a body between
// its two poses.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/physics/physics_scene.h"
#include "platform/physics/pose.h"

namespace rb::test {
namespace {

// A body at 10 m/s along +x: 0.2 m a step.
struct Moving : PhysicsScene {
    Rigidbody& car = [this]() -> Rigidbody& {
        world.setKeepPoses(true);
        Rigidbody& rb = body("Car", {0, 0, 0});
        rb.setVelocity({10, 0, 0});
        return rb;
    }();
    Pose before, after;
    bool poses() { return car.stepPoses(before, after); }
};

TEST(StepPoses, AreTheBodysPosesBeforeAndAfterItsLastStep) {
    Moving s;
    s.steps(3);
    ASSERT_TRUE(s.poses());
    expectNear(s.before.position, {0.4f, 0, 0}, 1e-5f);
    expectNear(s.after.position, {0.6f, 0, 0}, 1e-5f);
    expectNear(s.after.position, s.car.transform().position(), 0.f);

    // Frames without a step leave them as they are.
    s.engine.runFrame(0.005f);
    ASSERT_TRUE(s.poses());
    expectNear(s.before.position, {0.4f, 0, 0}, 1e-5f);

    // A turning body keeps its rotations too.
    s.car.setAngularVelocity({0, 1, 0});
    s.steps(2);
    ASSERT_TRUE(s.poses());
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(s.before.rotation) * s.after.rotation)), glm::degrees(0.02f),
                1e-2f);
}

TEST(StepPoses, AreNotKeptUnlessTheWorldIsAskedTo) {
    PhysicsScene s;
    EXPECT_FALSE(s.world.keepsPoses()) << "nothing draws here";
    Rigidbody& car = s.body("Car", {0, 0, 0});
    car.setVelocity({10, 0, 0});
    s.steps(3);
    Pose a, b;
    EXPECT_FALSE(car.stepPoses(a, b));

    s.world.setKeepPoses(true);
    s.steps(2);
    EXPECT_TRUE(car.stepPoses(a, b));
    s.world.setKeepPoses(false);
    EXPECT_FALSE(car.stepPoses(a, b)) << "switched off, the old poses go";
}

// Whatever game code does to place a body, it is drawn where it was put and the next step starts
// from there: never a slide from the old place across the road.
struct Placement {
    const char* name;
    void (*place)(Moving&);
};

class PlacedBodies : public ::testing::TestWithParam<Placement> {};

TEST_P(PlacedBodies, SnapToWhereTheyWerePut) {
    Moving s;
    GameObject& holder = s.object("Holder", {0, 0, 0});
    s.car.transform().setParent(&holder.transform(), true);
    s.steps(3);
    GetParam().place(s);
    const glm::vec3 put = s.car.transform().position();
    EXPECT_FALSE(s.poses()) << "until the next step it is drawn where it stands";
    s.steps(1);
    ASSERT_TRUE(s.poses());
    expectNear(s.before.position, put, 1e-5f);
    expectNear(s.after.position, put + glm::vec3(0.2f, 0, 0), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlacedBodies,
    ::testing::Values(Placement{"ItsTransform", [](Moving& s) { s.car.transform().setPosition({0.6f, 0, 300}); }},
                      Placement{"ItsRigidbody", [](Moving& s) { s.car.setPosition({0.6f, 0, 300}); }},
                      Placement{"ItsParent",
                                [](Moving& s) { s.car.transform().parent()->setPosition({0, 0, 300}); }},
                      Placement{"SwitchedOffAndOnThere",
                                [](Moving& s) {
                                    s.car.gameObject().setActive(false);
                                    s.steps(2);
                                    s.car.transform().setPosition({-5, 0, 40});
                                    s.car.gameObject().setActive(true);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StepFraction, IsWhatTheFramesStepsLeftOverOfAStep) {
    PhysicsScene s;
    EXPECT_EQ(s.engine.stepFraction(), 0.f);
    // At 60 frames a second five steps of 0.02 s fall in six frames.
    const float expected[] = {5 / 6.f, 4 / 6.f, 3 / 6.f, 2 / 6.f, 1 / 6.f, 0.f, 5 / 6.f};
    for (float e : expected) {
        s.engine.runFrame(1.f / 60.f);
        EXPECT_NEAR(s.engine.stepFraction(), e, 1e-3f);
    }
    s.engine.runFrame(0.5f);  // more than a frame may step: capped, and never over one
    EXPECT_GE(s.engine.stepFraction(), 0.f);
    EXPECT_LE(s.engine.stepFraction(), 1.f);
}

// The offset drawn onto a body (and all it carries) at a fraction of the way from its pose before
// the step to its pose after it.
struct OffsetCase {
    const char* name;
    Pose before, after;
    float alpha;
    Pose drawn;  // where the body shows
};

class DrawnOffsets : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(DrawnOffsets, PutTheBodyAndWhatItCarriesBetweenItsPoses) {
    const OffsetCase& c = GetParam();
    const glm::mat4 d = drawnOffset(c.before, c.after, c.alpha);
    const glm::mat4 shown = poseMatrix(c.drawn);
    const glm::mat4 body = poseMatrix(c.after);
    // A point the body carries 2 m ahead and 1 m up lands where the drawn body carries it.
    const glm::vec4 carried{0.f, 1.f, 2.f, 1.f};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((d * body * carried)[i], (shown * carried)[i], 1e-4f) << i;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) EXPECT_NEAR((d * body)[col][row], shown[col][row], 1e-5f);
}

const glm::quat kAhead{1.f, 0.f, 0.f, 0.f};
const glm::quat kQuarterLeft = glm::angleAxis(-glm::half_pi<float>(), glm::vec3(0, 1, 0));
const glm::quat kEighthLeft = glm::angleAxis(-glm::quarter_pi<float>(), glm::vec3(0, 1, 0));

INSTANTIATE_TEST_SUITE_P(
    Table, DrawnOffsets,
    ::testing::Values(
        OffsetCase{"AtTheStepItIsWhereItIs", {{0, 0, 0}, kAhead}, {{0, 0, 1}, kQuarterLeft}, 1.f, {{0, 0, 1}, kQuarterLeft}},
        OffsetCase{"RightAfterTheStepItIsWhereItWas", {{0, 0, 0}, kAhead}, {{0, 0, 1}, kQuarterLeft}, 0.f, {{0, 0, 0}, kAhead}},
        OffsetCase{"HalfwayItIsHalfwayAndHalfTurned", {{0, 0, 0}, kAhead}, {{4, 0, 2}, kQuarterLeft}, 0.5f,
                   {{2, 0, 1}, kEighthLeft}},
        // q and -q are one rotation: a blend between them turns nowhere.
        OffsetCase{"TheShorterArc", {{0, 0, 0}, -kQuarterLeft}, {{0, 0, 0}, kQuarterLeft}, 0.5f, {{0, 0, 0}, kQuarterLeft}},
        OffsetCase{"AFractionOutOfRangeIsHeldToTheStep", {{0, 0, 0}, kAhead}, {{0, 0, 1}, kAhead}, 1.5f,
                   {{0, 0, 1}, kAhead}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb::test
