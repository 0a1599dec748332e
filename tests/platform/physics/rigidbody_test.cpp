// Rigid bodies: integration, forces, drag, locks, kinematic switching, moves and teleports, and
// the pose written back into the transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/physics/physics_scene.h"

namespace rb::test {
namespace {

// Velocity is updated before position, so the fall is about 5.003 m and not the 4.905 m of the
// exact parabola, and y ends near 4.997.
TEST(Rigidbody, FallsUnderGravityAndWritesItsPoseBack) {
    PhysicsScene s;
    Rigidbody& rb = s.body("Ball", {0, 10, 0}, {1, 1, 1}, true);
    s.steps(50);  // one second
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
    // Semi-implicit Euler over 50 steps: 9.81 * 0.02^2 * (1 + ... + 50).
    EXPECT_NEAR(rb.transform().position().y, 10.f - 9.81f * 0.0004f * 1275.f, 1e-3f);
    EXPECT_EQ(rb.position(), rb.transform().position());
}

TEST(Rigidbody, KeepsAVelocityWithoutGravityAndFollowsWorldGravity) {
    PhysicsScene s;
    Rigidbody& rb = s.body("Car", {0, 0, 0});
    rb.setVelocity({3, 0, -2});
    s.steps(50);
    expectNear(rb.position(), {3, 0, -2}, 1e-4f);
    // World gravity is zeroed before the body starts to use it, so the velocity stays as it was.
    // At -1, the later 50 steps make one second and add -1 m/s.
    s.world.setGravity({0, 0, 0});
    rb.setUseGravity(true);
    s.steps(10);
    expectNear(rb.velocity(), {3, 0, -2}, 1e-5f);
    s.world.setGravity({0, -1, 0});
    s.steps(50);
    EXPECT_NEAR(rb.velocity().y, -1.f, 1e-4f);
}

// A push of 10 and a twist of 1 on a unit cube of mass 2 (inertia 2/6 about each axis): the
// velocities after one step.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float linear, angular;
};

class Forces : public ::testing::TestWithParam<ForceCase> {};

// Angular drag and the spin cap are moved out of the way so that the readings show the force mode
// alone. The second step checks that the force was cleared: if it were applied again, the Force
// case would read 0.2 and not 0.1.
TEST_P(Forces, ChangeTheVelocityAsTheirModeSays) {
    PhysicsScene s;
    Rigidbody& rb = s.body("Box", {0, 0, 0});
    rb.setMass(2.f);
    rb.setAngularDrag(0.f);
    rb.setMaxAngularVelocity(1000.f);
    rb.addForce({10, 0, 0}, GetParam().mode);
    rb.addTorque({0, 0, 1}, GetParam().mode);
    s.steps(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().linear, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().z, GetParam().angular, 1e-4f);
    s.steps(1);  // a force lasts one step; what it gave stays
    EXPECT_NEAR(rb.velocity().x, GetParam().linear, 1e-4f);
    EXPECT_NEAR(rb.angularVelocity().z, GetParam().angular, 1e-4f);
}

// Force divides by mass and scales by the step: 10 / 2 * 0.02 = 0.1, and a spin of 3 * 0.02 =
// 0.06. Acceleration leaves out the mass, Impulse leaves out the step, and VelocityChange leaves
// out both.
INSTANTIATE_TEST_SUITE_P(Table, Forces,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10 / 2.f * 0.02f, 3.f * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10 * 0.02f, 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10 / 2.f, 3.f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.f, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, DragAndTheAngularCapSlowIt) {
    PhysicsScene s;
    Rigidbody& rb = s.body("Box", {0, 0, 0});
    rb.setDrag(1.f);
    rb.setVelocity({10, 0, 0});
    s.steps(50);
    // Each step divides the speed by 1 + 1 * 0.02 = 1.02, so 10 falls to about 3.72 after 50
    // steps.
    EXPECT_NEAR(rb.velocity().x, 10.f * std::pow(1.f / 1.02f, 50.f), 1e-3f);

    // The cap acts inside the setters, with no step needed: 100 is cut to 7, and lowering the cap
    // cuts the spin already there.
    rb.setAngularVelocity({0, 100, 0});
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 7.f, 1e-4f);  // the default cap
    rb.setMaxAngularVelocity(2.5f);
    EXPECT_NEAR(glm::length(rb.angularVelocity()), 2.5f, 1e-4f);
    rb.addTorque({0, 500, 0}, ForceMode::Impulse);
    s.steps(3);
    EXPECT_LE(glm::length(rb.angularVelocity()), 2.5f + 1e-4f);
}

// No spin needs no cap; a spin about any one axis, however it is signed, is held to it.
TEST(Rigidbody, TheAngularCapHoldsASpinAboutAnyAxisAndLeavesNoSpinAsGiven) {
    PhysicsScene s;
    Rigidbody& rb = s.body("Box", {0, 0, 0});
    rb.setMaxAngularVelocity(2.5f);
    const glm::vec3 spins[] = {{100, 0, 0}, {0, -100, 0}, {-0.f, 0, 100}, {0, 0, 0}, {-0.f, -0.f, -0.f}, {1, 0, 0}};
    for (const glm::vec3& w : spins) {
        rb.setAngularVelocity(w);
        const glm::vec3 got = rb.angularVelocity();
        EXPECT_NEAR(glm::length(got), std::min(glm::length(w), 2.5f), 1e-5f) << w.x << " " << w.y << " " << w.z;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(std::signbit(got[i]), std::signbit(w[i])) << "axis " << i;
    }
}

// The lock acts in the setter too: the 7 in y is dropped before any step. The hammer then comes in
// half a unit higher, so the hit is off-centre, and y must still not move.
TEST(Rigidbody, PositionLocksHoldAgainstGravityVelocityAndHits) {
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 5, 0}, {1, 1, 1}, true);
    car.setConstraints(Constraints::FreezePositionY);
    car.setVelocity({2, 7, 0});
    EXPECT_EQ(car.velocity(), glm::vec3(2, 0, 0));
    s.steps(50);
    EXPECT_FLOAT_EQ(car.position().y, 5.f);
    EXPECT_NEAR(car.position().x, 2.f, 1e-4f);

    // Knocked from below and from the side: only the free axis moves.
    Rigidbody& hammer = s.body("Hammer", {car.position().x + 3, 5.5f, 0});
    hammer.setVelocity({-10, 0, 0});
    const float zBefore = car.position().z;
    s.steps(40);
    EXPECT_FLOAT_EQ(car.position().y, 5.f);
    EXPECT_NEAR(car.position().z, zBefore, 1e-5f);
    EXPECT_LT(car.velocity().x, 2.f);  // it was shoved back
}

// The twist about x and z is dropped as it is added. The hammer's 0.45 offset in y would tip the
// car, while the 0.3 in z turns it about y, the one rotation left free.
TEST(Rigidbody, RotationLocksLeaveOnlyTheFreeAxis) {
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 0, 0});
    car.setConstraints(Constraints::FreezeRotationX | Constraints::FreezeRotationZ);
    car.addTorque({50, 1, 50}, ForceMode::Impulse);
    EXPECT_EQ(car.angularVelocity().x, 0.f);
    EXPECT_EQ(car.angularVelocity().z, 0.f);
    EXPECT_GT(car.angularVelocity().y, 0.f);
    // An off-centre hit tries to tip it over.
    Rigidbody& hammer = s.body("Hammer", {3, 0.45f, 0.3f});
    hammer.setVelocity({-10, 0, 0});
    s.steps(60);
    const glm::vec3 up = car.transform().up();
    EXPECT_NEAR(up.y, 1.f, 1e-4f);  // still upright, however far it turned
    EXPECT_GT(std::abs(car.transform().forward().x), 0.05f);  // but it did turn about y

    car.setConstraints(Constraints::FreezeAll);
    EXPECT_EQ(car.angularVelocity(), glm::vec3(0.f));
    const glm::vec3 p = car.position();
    const glm::quat q = car.rotation();
    hammer.setPosition({p.x + 3, p.y, p.z});
    hammer.setVelocity({-10, 0, 0});
    s.steps(30);
    expectNear(car.position(), p, 1e-5f);
    // q and -q are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(car.rotation(), q)), 1.f, 1e-6f);
}

TEST(Rigidbody, KinematicFreezesInPlaceAndThawsWhereItIs) {
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 0, 0}, {1, 1, 1}, true);
    car.setVelocity({5, 0, 0});
    s.run(0.5f);
    const glm::vec3 frozenAt = car.position();
    const glm::vec3 v = car.velocity();
    car.setIsKinematic(true);
    s.run(1.f);
    expectNear(car.position(), frozenAt, 1e-6f);
    EXPECT_EQ(car.velocity(), v);  // held, not lost
    car.addForce({0, 100, 0}, ForceMode::VelocityChange);  // ignored while kinematic
    EXPECT_EQ(car.velocity(), v);

    car.setIsKinematic(false);
    expectNear(car.position(), frozenAt, 1e-6f);
    s.steps(1);
    // Gravity joins the held velocity first, then the position moves by the new velocity times
    // 0.02, the same order as in free fall.
    expectNear(car.position(), frozenAt + (v + glm::vec3(0, -9.81f * 0.02f, 0)) * 0.02f, 1e-5f);
}

// While kinematic, the body takes its place from the transform but keeps its 1 m/s, so the first
// step after the thaw moves it 0.02 in x from the new spot.
TEST(Rigidbody, AKinematicBodyFollowsItsTransformAndThawsThere) {
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 0, 0});
    car.setVelocity({1, 0, 0});
    car.setIsKinematic(true);
    s.steps(2);
    car.transform().setPosition({0, 0, 30});  // a pool places it while frozen
    s.steps(2);
    expectNear(car.position(), {0, 0, 30}, 1e-6f);
    car.setIsKinematic(false);
    s.steps(1);
    expectNear(car.position(), {0.02f, 0, 30}, 1e-5f);
}

// The new place is picked up before the step moves the body: 500 + 10 * 0.02 = 500.2. The velocity
// is in world space, so the half turn doesn't reverse it.
TEST(Rigidbody, SettingTheTransformOfADynamicBodyTeleportsItKeepingItsSpeed) {
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 0, 0});
    car.setVelocity({0, 0, 10});
    s.steps(5);
    car.transform().setPosition({4, 0, 500});
    car.transform().setRotation(Transform::euler({0, 180, 0}));
    s.steps(1);
    expectNear(car.position(), {4, 0, 500.2f}, 1e-4f);
    EXPECT_NEAR(car.transform().eulerAngles().y, 180.f, 1e-3f);
    expectNear(car.velocity(), {0, 0, 10}, 1e-5f);
}

TEST(Rigidbody, AMovingKinematicBodyShovesADynamicOne) {
    PhysicsScene s;
    Rigidbody& plough = s.body("Plough", {0, 0, 0}, {1, 2, 2});
    plough.setIsKinematic(true);
    Rigidbody& crate = s.body("Crate", {1.5f, 0, 0});
    for (int i = 0; i < 30; ++i) {
        // The target is set again before each step. The plough closes the 0.5 gap to the crate in
        // about 5 steps, then carries it for the rest.
        plough.movePosition(plough.position() + glm::vec3(0.1f, 0, 0));  // 5 m/s
        s.steps(1);
    }
    EXPECT_NEAR(plough.position().x, 3.f, 1e-4f);
    EXPECT_NEAR(plough.transform().position().x, 3.f, 1e-4f);
    EXPECT_GT(crate.position().x, 3.4f);  // pushed ahead, not passed through
    // Carried at the plough's speed: the kinematic motion is a velocity the solver sees, not a
    // shove out of overlap.
    EXPECT_NEAR(crate.velocity().x, 5.f, 0.5f);
    EXPECT_EQ(s.count("Crate hit Plough"), 1);
}

// Read as motion, 50 m in 0.02 s would be 2500 m/s. Setting the transform must therefore count as
// a placement, unlike movePosition, and leave just the 0.1 overlap to be cleared.
TEST(Rigidbody, AKinematicBodyPlacedByItsTransformCarriesNoSpeed) {
    PhysicsScene s;
    Rigidbody& truck = s.body("Truck", {-50, 0, 0}, {1, 2, 2});
    truck.setIsKinematic(true);
    Rigidbody& crate = s.body("Crate", {0.9f, 0, 0});
    s.steps(2);
    truck.transform().setPosition({0, 0, 0});  // 50 m in one step, right against the crate
    s.steps(5);
    EXPECT_GT(crate.position().x, 0.9f);  // nudged clear
    EXPECT_LT(crate.velocity().x, 5.f);    // not flung at 50 m per step
}

TEST(Rigidbody, MoveRotationTurnsAKinematicBody) {
    PhysicsScene s;
    Rigidbody& door = s.body("Door", {0, 0, 0});
    door.setIsKinematic(true);
    door.moveRotation(Transform::euler({0, 90, 0}));
    // A turn of 90 degrees has w = cos(45 degrees), because a quaternion stores the half angle.
    EXPECT_NEAR(door.rotation().w, std::cos(glm::quarter_pi<float>()), 1e-6f);  // pending, already reported
    s.steps(1);
    EXPECT_NEAR(door.transform().eulerAngles().y, 90.f, 1e-3f);
}

// Position stays readable and velocity is kept while the object is off. Ten steps at 1 m/s add
// 0.2, the ten steps off add nothing, and the last ten bring x to 0.4.
TEST(Rigidbody, AGameObjectSwitchedOffStopsSimulatingAndComesBackWhereItWas) {
    PhysicsScene s;
    Rigidbody& car = s.body("Car", {0, 0, 0});
    car.setVelocity({1, 0, 0});
    s.steps(10);
    car.gameObject().setActive(false);
    EXPECT_EQ(s.world.rigidbodyCount(), 0);
    s.steps(10);
    EXPECT_NEAR(car.position().x, 0.2f, 1e-5f);
    car.gameObject().setActive(true);
    s.steps(10);
    EXPECT_NEAR(car.position().x, 0.4f, 1e-5f);
}

}  // namespace
}  // namespace rb::test
