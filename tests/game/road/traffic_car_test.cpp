/*
 * Steps traffic cars through a prepared road scene and compares their physics state with expected
 * values after fixed times. The tests share one sequence: options are set, begin() builds the
 * scene, place() puts car 0 on the road, and seconds() or frames() advance it. The contact tests
 * use the player's car as an obstacle: it is set just ahead of car 0, then moved far aside so that
 * one meeting is not followed by another. Options must be changed before begin(), and state such
 * as the player's speed before the obstacle is put in place.
 */
#include <cmath>
#include <optional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/road/traffic_scene.h"
#include "game/drawn_frames.h"

namespace rb::game::test {
namespace {

// Maps the upper half of the circle to negative angles, so that a heading just left of straight
// compares well with 0: 359 becomes -1, while 180 stays 180.
float yawOf(const Transform& t) {
    float y = t.eulerAngles().y;
    return y > 180.f ? y - 360.f : y;
}

using TrafficCarTest = TrafficScene;

TEST_F(TrafficCarTest, CreationSetsUpTheBodyTheNearMissVolumeLayersAndLights) {
    options.setBodyCollider = false;  // the car finds its body box itself
    begin();
    for (int i = 0; i < carCount; ++i) {
        SCOPED_TRACE(i);
        Kesh_TrafficCar& c = tcar(i);
        Transform& root = c.transform();

        Rigidbody& r = *c.rigid;
        EXPECT_EQ(&r, c.gameObject().getComponent<Rigidbody>());
        EXPECT_FLOAT_EQ(r.drag(), 1.f);
        EXPECT_FLOAT_EQ(r.angularDrag(), 0.5f);
        EXPECT_FLOAT_EQ(r.maxAngularVelocity(), 2.5f);
        EXPECT_EQ(r.constraints(),
                  Constraints::FreezePositionY | Constraints::FreezeRotationX | Constraints::FreezeRotationZ);

        BoxCollider* body = root.find("AIcollider")->gameObject().getComponent<BoxCollider>();
        // The handle was left unset by the option above, so this holds only if the car's own
        // search ran.
        EXPECT_EQ(c.bodyCollider.get(), body);  // the first box, not the hit volume

        ASSERT_TRUE(c.triggerCollider);
        BoxCollider& trigger = *c.triggerCollider;
        GameObject& volume = trigger.gameObject();
        EXPECT_EQ(volume.name(), "TriggerVolume");
        EXPECT_EQ(volume.transform().parent(), &root.child(0));
        EXPECT_TRUE(trigger.isTrigger());
        EXPECT_EQ(trigger.size(), kBodySize);
        EXPECT_EQ(trigger.center(), kBodyCenter);
        EXPECT_EQ(volume.transform().localScale(), glm::vec3(1.f));
        const glm::vec3 bodyCentre = body->transform().transformPoint(body->center());
        // Compared in world space, since the box centre is given in the local space of the body
        // part. The tolerance absorbs rounding in the transform.
        EXPECT_LT(glm::distance(volume.transform().position(), bodyCentre), 1e-5f);
        EXPECT_EQ(trigger.attachedRigidbody(), &r);

        EXPECT_EQ(volume.layer(), kLayerTrafficCarVolume);
        // The parts lie at several depths and one is switched off, so the layer has to reach the
        // whole hierarchy while the volume keeps its own.
        for (const char* part : {"AIcollider", "HitEffect", "HitEffect/AnimObj", "HitEffect/AnimObj/SpareLight",
                                 "HitEffect/AnimObj/Wheel0"})
            EXPECT_EQ(root.find(part)->gameObject().layer(), kLayerTrafficCar) << part;
        EXPECT_EQ(c.gameObject().layer(), kLayerTrafficCar);

        const auto lights = c.gameObject().getComponentsInChildren<Light>(true);
        ASSERT_EQ(lights.size(), 2u);  // including the one on a switched-off part
        for (Light* light : lights) {
            EXPECT_EQ(light->renderMode, LightRenderMode::ForceVertex);
            EXPECT_EQ(light->cullingMask, 0);
        }
        EXPECT_FALSE(c.isoneTimeHit);
    }
}

struct CruiseCase {
    const char* name;
    Splash::Mode mode;
    bool immobilized;
    // Expected heading in degrees after 1.5 s, for a start at 30.
    float yawAfter;
};

class TrafficCruiseTest : public TrafficScene, public ::testing::WithParamInterface<CruiseCase> {};

// Only the free one-way car comes back to 0; two-way traffic and an immobilized car hold their 30
// degrees. Speed and alignment are checked alike in all three cases, so an immobilized car still
// cruises.
TEST_P(TrafficCruiseTest, CarsCruiseAlongTheirHeadingAndOnlyFreeOneWayCarsStraightenUp) {
    const CruiseCase& c = GetParam();
    begin(Gametype::infinite, c.mode);
    place(0, {laneX[1], 0.5f, 300.f}, 30.f);
    tcar(0).immobilized = c.immobilized;
    seconds(1.5);

    Transform& t = tcar(0).transform();
    EXPECT_NEAR(yawOf(t), c.yawAfter, 1.f);
    EXPECT_FLOAT_EQ(tcar(0).desiredSpeed, 60.f);
    const glm::vec3 v = tcar(0).rigid->velocity();
    EXPECT_NEAR(glm::length(v), kCruise, 1.5f);
    // A dot product of 0.999 allows about 2.6 degrees between the velocity and the nose, so the
    // car may not slide sideways while it turns.
    EXPECT_GT(glm::dot(glm::normalize(v), t.forward()), 0.999f);
    EXPECT_NEAR(t.position().y, 0.5f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Headings, TrafficCruiseTest,
                         ::testing::Values(CruiseCase{"OneWay", Splash::Mode::OneWay, false, 0.f},
                                           CruiseCase{"TwoWay", Splash::Mode::TwoWay, false, 30.f},
                                           CruiseCase{"Immobilized", Splash::Mode::OneWay, true, 30.f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A car cruising straight meets the same inputs step after step and keeps the blends it worked
// out for them; each change of one must still reach the car at its next step.
struct SettledCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table must not capture anything.
    void (*change)(Kesh_TrafficCar&);
    void (*expect)(Kesh_TrafficCar&);
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SettledCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SettledCase& c, std::ostream* os) { *os << c.name; }

class TrafficSettledTest : public TrafficScene, public ::testing::WithParamInterface<SettledCase> {};

TEST_P(TrafficSettledTest, ASettledCarFollowsEachChangeOfItsCruiseAtTheNextStep) {
    begin();
    place(0, {laneX[0], 0.5f, 300.f});
    seconds(1.5);
    // The bounds in the table assume a car already at cruise speed, so the test stops here if it
    // has not settled.
    ASSERT_NEAR(tcar(0).rigid->velocity().z, kCruise, 0.5f);
    GetParam().change(tcar(0));
    seconds(0.05);  // two fixed steps
    GetParam().expect(tcar(0));
}

// Each expectation has two bounds. One shows that the change was noticed within the two steps, the
// other that the car eases towards its target instead of jumping there. A slowed car, for example,
// starts at 0.5 of the cruise speed and must end above that but below 0.8.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TrafficSettledTest,
    ::testing::Values(
        SettledCase{"Slowed",
                    [](Kesh_TrafficCar& c) { c.rigid->setVelocity(c.rigid->velocity() * 0.5f); },
                    [](Kesh_TrafficCar& c) {
                        const float v = c.rigid->velocity().z;
                        EXPECT_GT(v, 0.5f * kCruise);
                        EXPECT_LT(v, 0.8f * kCruise);
                    }},
        SettledCase{"Steered", [](Kesh_TrafficCar& c) { c.steeringAngle = Transform::euler({0.f, 20.f, 0.f}); },
                    [](Kesh_TrafficCar& c) {
                        const float yaw = yawOf(c.transform());
                        EXPECT_GT(yaw, 0.5f);
                        EXPECT_LT(yaw, 20.f);
                    }},
        SettledCase{"Turned", [](Kesh_TrafficCar& c) { c.rigid->setRotation(Transform::euler({0.f, 10.f, 0.f})); },
                    [](Kesh_TrafficCar& c) {
                        // The speed turns after the new heading; the heading eases back to straight.
                        EXPECT_GT(c.rigid->velocity().x, 0.5f);
                        EXPECT_GT(yawOf(c.transform()), 0.5f);
                        EXPECT_LT(yawOf(c.transform()), 10.f);
                    }},
        SettledCase{"Spun", [](Kesh_TrafficCar& c) { c.rigid->setAngularVelocity({0.f, 2.f, 0.f}); },
                    [](Kesh_TrafficCar& c) {
                        // The spin starts at 2, under the body's limit of 2.5. It must have been
                        // damped below 1.5 but not stopped dead.
                        const float w = c.rigid->angularVelocity().y;
                        EXPECT_GT(w, 0.2f);
                        EXPECT_LT(w, 1.5f);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

class TrafficWheelTest : public TrafficScene, public ::testing::WithParamInterface<bool> {};

TEST_P(TrafficWheelTest, WheelAngleAdvancesTwentyDegreesPerUnitOfSpeedAndTheWheelsTurnOnlyWhenDrawn) {
    const bool drawn = GetParam();
    // Held in an optional so that drawing stays on to the end of the test in the drawn case and is
    // never started in the other.
    std::optional<DrawnFrames> drawing;
    if (drawn) drawing.emplace();
    begin();
    place(0, {laneX[0], 0.5f, 300.f});
    frames(2);
    const float start = tcar(0).wheelRotation;
    frames(30);
    // A speed of 60 times 20 gives 1200 degrees per second, taken over 30 frames of kDt each. The
    // angle must advance by this much even when nothing is drawn.
    EXPECT_NEAR(tcar(0).wheelRotation - start, 60.f * 20.f * 30.f * kDt, 0.01f);
    const glm::quat expected = drawn ? Transform::euler({tcar(0).wheelRotation, 0.f, 0.f}) : glm::quat(1.f, 0.f, 0.f, 0.f);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1.
    for (const auto& wheel : tcar(0).wheelModels)
        EXPECT_NEAR(std::abs(glm::dot(wheel->transform().localRotation(), expected)), 1.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Drawing, TrafficWheelTest, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Drawn" : "Headless"); });

// What the car runs into, and in which state.
struct ContactCase {
    const char* name;
    const char* tag;  // of the obstacle
    bool afterSpawn;  // the 0.2 s spawn protection is over
    float speed;      // the player's
    bool aiAnim;      // a hit animation runs
    bool booster;     // nitro runs
    bool complete;    // the run has ended
    // Whether the car is still active after the contact.
    bool staysOn;
    // Whether the contact sets isoneTimeHit.
    bool latch;
};

class TrafficContactTest : public TrafficScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(TrafficContactTest, ContactRulesBySpeedAndState) {
    const ContactCase& c = GetParam();
    options.hitTrigger = false;  // only the body box meets the obstacle
    begin();
    bodyBox->setEnabled(false);  // no near miss on the way in
    // The player's model plays every obstacle; only its tag changes, for example to "Wall".
    GameObject& obstacle = *car->BodyCar;
    obstacle.setTag(c.tag);
    place(0, {laneX[0], 0.5f, 300.f});
    // Without this wait the contact falls inside the spawn protection.
    if (c.afterSpawn) seconds(0.3);
    car->speed = c.speed;
    gm->isAIAnimRun = c.aiAnim;
    gm->isBoosterActive = c.booster;
    gm->isGameComplete = c.complete;

    // The obstacle waits in the car's lane just ahead; step until the two meet.
    car->gameObject().transform().setPosition(pos(0) + glm::vec3(0.f, 0.f, 4.f));
    int steps = 0;
    // A contact shows either as immobilized or as a car switched off. The limit of 20 frames ends
    // the loop when neither happens, as is expected once the run is complete.
    while (!tcar(0).immobilized && isOn(0) && steps < 20) {
        frames(1);
        ++steps;
    }
    // Taken away at once, because a further contact would restart the release timer measured
    // below.
    car->gameObject().transform().setPosition({100.f, 0.f, 0.f});
    if (c.complete) {
        seconds(0.2);
        EXPECT_FALSE(tcar(0).immobilized);
        EXPECT_TRUE(isOn(0));
        EXPECT_FALSE(tcar(0).isInvoking("ResetHit"));
        return;
    }
    ASSERT_LT(steps, 20) << "no contact";
    EXPECT_TRUE(tcar(0).immobilized);
    EXPECT_EQ(isOn(0), c.staysOn);
    EXPECT_EQ(tcar(0).isoneTimeHit, c.latch);
    // The release is scheduled even for a car that the contact switched off.
    EXPECT_TRUE(tcar(0).isInvoking("ResetHit"));

    // The latch, if set, holds 1.75 s after the contact.
    seconds(1.7);
    // 1.7 s is just short of the release and the next 0.1 s passes it, which brackets the 1.75 s.
    EXPECT_EQ(tcar(0).isoneTimeHit, c.latch);
    seconds(0.1);
    EXPECT_FALSE(tcar(0).isoneTimeHit);
}

// Neighbouring rows pin the limits: the player's contact removes the car at speed 10 but not at
// 10.5, and sets the latch at 81 but not at 80. Nitro keeps the car on at crawling speed, and a
// running hit animation keeps the latch off. A wall, or a contact within the spawn protection,
// removes the car even at 50. The last row takes the early return, so its final two values are not
// read.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrafficContactTest,
    ::testing::Values(
        ContactCase{"Crawl5", "Player", true, 5.f, false, false, false, false, false},
        ContactCase{"Crawl10", "Player", true, 10.f, false, false, false, false, false},
        ContactCase{"Slow10_5", "Player", true, 10.5f, false, false, false, true, false},
        ContactCase{"Fast80", "Player", true, 80.f, false, false, false, true, false},
        ContactCase{"Fast81", "Player", true, 81.f, false, false, false, true, true},
        ContactCase{"Fast81DuringHitAnimation", "Player", true, 81.f, true, false, false, true, false},
        ContactCase{"Crawl5UnderNitro", "Player", true, 5.f, false, true, false, true, false},
        ContactCase{"Untagged", "Untagged", true, 5.f, false, false, false, true, false},
        ContactCase{"Wall", "Wall", true, 50.f, false, false, false, false, false},
        ContactCase{"WithinSpawnProtection", "Player", false, 50.f, false, false, false, false, false},
        ContactCase{"AfterTheRun", "Player", true, 5.f, false, false, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficCarTest, EveryNewContactPushesTheLatchReleaseBack) {
    options.hitTrigger = false;
    begin();
    bodyBox->setEnabled(false);
    place(0, {laneX[0], 0.5f, 300.f});
    seconds(0.3);
    car->speed = 120.f;
    Transform& obstacle = car->gameObject().transform();
    obstacle.setPosition(pos(0) + glm::vec3(0.f, 0.f, 4.f));
    seconds(0.1);
    obstacle.setPosition({100.f, 0.f, 0.f});
    ASSERT_TRUE(tcar(0).isoneTimeHit);

    seconds(1.0);
    // A slow contact does not set the latch, but it restarts the 1.75 s.
    car->speed = 50.f;
    obstacle.setPosition(pos(0) + glm::vec3(0.f, 0.f, 4.f));
    seconds(0.1);
    obstacle.setPosition({100.f, 0.f, 0.f});
    seconds(1.0);  // 2.1 s after the first contact
    // Counted from the first contact alone, the latch would have cleared at 1.75 s. Only about 1.1
    // s have passed since the second one.
    EXPECT_TRUE(tcar(0).isoneTimeHit);
    // Brings the time since the second contact to at least 1.8 s, past the restarted release.
    seconds(0.8);
    EXPECT_FALSE(tcar(0).isoneTimeHit);
}

TEST_F(TrafficCarTest, ACarKnockedIntoReverseTurnsBackToItsCruise) {
    options.hitTrigger = false;
    begin();
    bodyBox->setEnabled(false);
    place(0, {laneX[0], 0.5f, 300.f});
    seconds(0.3);
    // Above 10, so the car is not switched off by the contact, and not above 80, so no latch is
    // set.
    car->speed = 50.f;
    // Head on, so the bounce leaves the car moving straight backwards.
    car->gameObject().transform().setPosition(pos(0) + glm::vec3(0.f, 0.f, 4.f));
    seconds(0.1);
    car->gameObject().transform().setPosition({100.f, 0.f, 0.f});
    ASSERT_TRUE(tcar(0).immobilized);

    // At most 1.6 s after the contact, so the car has to recover before the 1.75 s release and
    // cannot depend on it.
    seconds(1.5);
    const glm::vec3 v = tcar(0).rigid->velocity();
    EXPECT_NEAR(v.z, kCruise, 1.5f);
    EXPECT_NEAR(v.y, 0.f, 1e-4f);
}

}  // namespace
}  // namespace rb::game::test
