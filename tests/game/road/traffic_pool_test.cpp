/*
 * Checks how the traffic pool draws lanes and distances, puts cars on the road, refuses or
 * switches off bad placements, recycles cars that leave its window and holds them during a pause.
 * Most tests start the scene with begin(), stand cars and the view at known spots, then call the
 * pool directly and read back position, lane and on/off state. Two remembered numbers steer the
 * outcome: the static lastRandomNumber, which the next draw may not repeat, and the pool's
 * lastNum, the lane of the previous placement. Tests set both before a placement so that the lane
 * is known. Options, car count and lane positions must be set before the run starts, because the
 * cars and lane markers are built from them.
 */
#include <cmath>
#include <set>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/road/traffic_scene.h"

namespace rb::game::test {
namespace {

// Read while the test binary starts, before any test has drawn a number.
const int kLastRandomNumberAtStart = Kesh_TrafficPooling::lastRandomNumber;

float yawOf(const Transform& t) { return t.eulerAngles().y; }

TEST(TrafficRandomTest, DrawsNeverRepeatThePreviousNumberAcrossLaneAndDistanceDraws) {
    EXPECT_EQ(kLastRandomNumberAtStart, 0);

    Random::seed(7);
    // Matches `previous` below, so the first draw is already held to the rule: it may not be 0.
    Kesh_TrafficPooling::lastRandomNumber = 0;
    std::set<int> lanes;
    int previous = 0;
    for (int i = 0; i < 600; ++i) {
        // Placements mix lane and distance draws; sometimes two lane draws follow each other.
        const bool laneDraw = i % 3 != 2;
        // The upper bound is exclusive, so this gives 0, 1 or 2. A lane drawn after a distance may
        // equal the lane before that distance, since just the last number is remembered; the pool
        // therefore needs lastNum as well to notice a repeated lane.
        const int n = laneDraw ? Kesh_TrafficPooling::GenerateRandomNumber(0, 3)
                               : Kesh_TrafficPooling::GenerateRandomNumber(400, 800);
        ASSERT_NE(n, previous) << "draw " << i;
        if (laneDraw) {
            ASSERT_GE(n, 0);
            ASSERT_LT(n, 3);
            lanes.insert(n);
        } else {
            ASSERT_GE(n, 400);
            ASSERT_LT(n, 800);
        }
        EXPECT_EQ(Kesh_TrafficPooling::lastRandomNumber, n);
        previous = n;
    }
    EXPECT_EQ(lanes.size(), 3u);

    // As at the start of the process: the first lane drawn is never lane 0.
    for (int i = 0; i < 200; ++i) {
        Kesh_TrafficPooling::lastRandomNumber = 0;
        // The range holds 0 and 1, and 0 is ruled out as the last number, so 1 is certain whatever
        // the seed. The scene's nextLaneIs() relies on the same effect.
        ASSERT_EQ(Kesh_TrafficPooling::GenerateRandomNumber(0, 2), 1);
    }
    // The number is static and outlives this test, so it is put back to its starting value.
    Kesh_TrafficPooling::lastRandomNumber = 0;
}

// One spot for a car that is already there, and whether the car placed next to it may stay on.
struct ClipCase {
    const char* name;
    glm::vec3 other;  // car 1, relative to the spot car 0 lands on
    bool otherOn;
    bool placedOn;
};

class TrafficPoolTest : public TrafficScene {
protected:
    // For each case: car 1 at its offset from where the next placement puts car 0, then car 0
    // placed there.
    void expectClipping(const std::vector<ClipCase>& cases) {
        view->transform().setPosition({0.f, 0.f, 2000.f});
        // Learn where the next placement goes, then replay the same draws.
        Random::seed(99);
        Kesh_TrafficPooling::lastRandomNumber = 0;
        // The order matters: a placement draws the lane first and the distance second, and the
        // replay below matches only if this does the same.
        ASSERT_EQ(Kesh_TrafficPooling::GenerateRandomNumber(0, 2), 1);
        const float target = 2000.f + static_cast<float>(Kesh_TrafficPooling::GenerateRandomNumber(400, 800));
        for (const ClipCase& c : cases) {
            SCOPED_TRACE(c.name);
            // Both cars go off first, so that car 0, possibly left on by the previous case, is not
            // standing at the target when car 1 is put there.
            tcar(0).gameObject().setActive(false);
            tcar(1).gameObject().setActive(false);
            place(1, glm::vec3(laneX[1], 0.5f, target) + c.other);
            if (!c.otherOn) tcar(1).gameObject().setActive(false);

            Random::seed(99);
            Kesh_TrafficPooling::lastRandomNumber = 0;
            // Lane 1 must differ from the last lane, or the pool would refuse the placement as a
            // repeat and car 0 would not move.
            traffic->lastNum = 0;
            traffic->ReAlignTraffic(tcar(0));
            // Guards the replay: if car 0 landed elsewhere, the offsets of car 1 would mean
            // nothing and the checks after this could pass by accident.
            ASSERT_FLOAT_EQ(pos(0).z, target);
            EXPECT_EQ(isOn(0), c.placedOn);
            EXPECT_EQ(isOn(1), c.otherOn);  // the car already there stays
        }
    }
};

TEST_F(TrafficPoolTest, CarsAreCreatedOffUnderThePoolInEntryOrder) {
    carCount = 3;
    begin();
    ASSERT_EQ(traffic->_trafficCars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(isOn(i));
        EXPECT_EQ(tcar(i).transform().parent(), &traffic->transform());
    }
    EXPECT_EQ(traffic->reference.get(), view);  // no main camera: the scene's reference stays

    // With the handle emptied, Instance() has to find the pool in the scene and store it again.
    Kesh_TrafficPooling::instance.reset();
    EXPECT_EQ(&Kesh_TrafficPooling::Instance(), traffic);
    EXPECT_EQ(Kesh_TrafficPooling::instance.get(), traffic);
}

TEST_F(TrafficPoolTest, ThePoolMeasuresFromTheDashboardCameraWhenItIsNext) {
    // The scene's own wiring is captured by value and runs first. Capturing `rewire` by reference
    // would make the new function call itself.
    rewire = [base = rewire](GameManager& g) {
        base(g);
        g.cameraCounter = 2;
    };
    begin();
    EXPECT_EQ(traffic->reference, gm->DashBoardCam);
}

TEST_F(TrafficPoolTest, PlacementPutsTheCarInTheDrawnLaneAheadAndResetsIt) {
    begin();
    place(0, {laneX[0], 0.5f, 100.f}, 20.f);
    seconds(0.5);
    // Together with the 20 degree yaw and the speed gained in half a second, this gives the
    // placement something to undo.
    tcar(0).immobilized = true;
    ASSERT_GT(glm::length(tcar(0).rigid->velocity()), 10.f);

    view->transform().setPosition({0.f, 3.f, 1000.f});
    nextLaneIs(1);
    traffic->ReAlignTraffic(tcar(0));

    EXPECT_TRUE(isOn(0));
    EXPECT_EQ(traffic->randomLine, 1);
    EXPECT_EQ(traffic->lastNum, 1);
    EXPECT_EQ(tcar(0).currentLine, 1);
    const glm::vec3 p = pos(0);
    EXPECT_FLOAT_EQ(p.x, laneX[1]);
    EXPECT_NEAR(p.y, 0.5f, 1e-4f);  // its own height, not the lane marker's or the view's
    const float ahead = p.z - 1000.f;
    EXPECT_GE(ahead, 400.f);
    EXPECT_LT(ahead, 800.f);
    // The distance is drawn as a whole number and the view stands at a whole z, so the gap has no
    // fraction.
    EXPECT_FLOAT_EQ(ahead, std::round(ahead));
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means no
    // turn at all.
    EXPECT_NEAR(std::abs(glm::dot(tcar(0).transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-5f);
    // "OnReAligned" reached the car.
    EXPECT_FALSE(tcar(0).immobilized);
    EXPECT_FLOAT_EQ(tcar(0).spawnProtection, 0.f);
    EXPECT_NEAR(glm::length(tcar(0).rigid->velocity()), 0.f, 1e-4f);

    // Protection is still 0 after 0.15 s and has become 1 by 0.25 s. Other tests here wait 0.25 s
    // after place() for that reason.
    seconds(0.15);
    EXPECT_FLOAT_EQ(tcar(0).spawnProtection, 0.f);
    seconds(0.1);
    EXPECT_FLOAT_EQ(tcar(0).spawnProtection, 1.f);
}

TEST_F(TrafficPoolTest, AfterTheFinishPlacedCarsGetNoReAlignedMessage) {
    begin();
    gm->isMsgCallOff = true;
    nextLaneIs(1);
    traffic->ReAlignTraffic(tcar(0));
    EXPECT_TRUE(isOn(0));
    EXPECT_FLOAT_EQ(pos(0).x, laneX[1]);
    // A pending "ResetValue" call is taken as the sign that the car got the message.
    EXPECT_FALSE(tcar(0).isInvoking("ResetValue"));
}

struct RepeatCase {
    const char* name;
    Splash::Mode mode;
    bool wasOn;
    bool onAfter;
};

class TrafficRepeatedLaneTest : public TrafficScene, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(TrafficRepeatedLaneTest, ARepeatedLaneLeavesTheCarWhereItIs) {
    const RepeatCase& c = GetParam();
    begin(Gametype::infinite, c.mode);
    const glm::vec3 at{laneX[0], 0.5f, 300.f};
    place(0, at);
    // place() sends "OnReAligned" itself, which zeroes spawnProtection. Waiting until it is back
    // at 1 lets the check below tell whether a second message came.
    seconds(0.25);
    if (!c.wasOn) tcar(0).gameObject().setActive(false);
    const glm::vec3 before = pos(0);

    // The draw gives lane 1, the lane of the previous placement.
    Kesh_TrafficPooling::lastRandomNumber = 0;
    // nextLaneIs() would not do here: it sets lastNum to the other lane, and the placement would
    // go through.
    traffic->lastNum = 1;
    traffic->ReAlignTraffic(tcar(0));

    EXPECT_EQ(traffic->randomLine, 1);
    EXPECT_EQ(traffic->lastNum, 1);
    EXPECT_EQ(tcar(0).currentLine, 0);
    EXPECT_EQ(pos(0), before);
    EXPECT_EQ(isOn(0), c.onAfter);
    EXPECT_FLOAT_EQ(tcar(0).spawnProtection, 1.f);  // no "OnReAligned"
    // The next draw cannot repeat the lane again.
    traffic->ReAlignTraffic(tcar(0));
    // The refused placement stopped before drawing a distance, so 1 is still the last number and a
    // draw from 0 and 1 can give just 0.
    EXPECT_EQ(traffic->randomLine, 0);
    EXPECT_TRUE(isOn(0));
    EXPECT_FLOAT_EQ(pos(0).x, laneX[0]);
    EXPECT_GE(pos(0).z, 400.f);
}

INSTANTIATE_TEST_SUITE_P(Modes, TrafficRepeatedLaneTest,
                         ::testing::Values(RepeatCase{"OneWayStays", Splash::Mode::OneWay, true, true},
                                           RepeatCase{"TwoWaySwitchesOff", Splash::Mode::TwoWay, true, false},
                                           RepeatCase{"OffStaysOff", Splash::Mode::OneWay, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lane position and the yaw a car placed there must have. A lane at exactly x = 0 counts as the
// left half, so in two-way traffic it gets 180.
struct TurnCase {
    const char* name;
    Splash::Mode mode;
    float laneX;
    float yaw;
};

class TrafficOncomingTest : public TrafficScene, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TrafficOncomingTest, TwoWayCarsOnTheLeftHalfFaceThePlayerAndKeepThatHeading) {
    const TurnCase& c = GetParam();
    // Has to come before begin(), which places the lane markers from these values.
    laneX[1] = c.laneX;
    begin(Gametype::infinite, c.mode);
    nextLaneIs(1);
    traffic->ReAlignTraffic(tcar(0));
    ASSERT_TRUE(isOn(0));
    EXPECT_NEAR(yawOf(tcar(0).transform()), c.yaw, 1e-3f);

    seconds(1.0);
    EXPECT_NEAR(yawOf(tcar(0).transform()), c.yaw, 0.5f);
    const float vz = tcar(0).rigid->velocity().z;
    // A car turned by 180 degrees drives toward -z at the same cruising speed, so just the sign
    // differs.
    EXPECT_NEAR(vz, c.yaw == 0.f ? kCruise : -kCruise, 1.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, TrafficOncomingTest,
    ::testing::Values(TurnCase{"TwoWayLeft", Splash::Mode::TwoWay, -2.5f, 180.f},
                      TurnCase{"TwoWayCentre", Splash::Mode::TwoWay, 0.f, 180.f},
                      TurnCase{"TwoWayRight", Splash::Mode::TwoWay, 2.5f, 0.f},
                      TurnCase{"OneWayLeft", Splash::Mode::OneWay, -2.5f, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficPoolTest, ACarPlacedOnAnotherSwitchedOnCarIsSwitchedOffAtOnce) {
    begin();
    // Bodies are 2 wide and 4 long. An offset of 1.5 aside and 1 ahead overlaps by 0.5 by 3, while
    // 4.5 ahead leaves a gap of 0.5, and the next lane, 5 away, a gap of 3.
    expectClipping({
        {"on top", {0.f, 0.f, 0.f}, true, false},
        {"half a car aside", {1.5f, 0.f, 1.f}, true, false},
        {"a car length ahead", {0.f, 0.f, 4.5f}, true, true},
        {"in the next lane", {-5.f, 0.f, 0.f}, true, true},
        {"on top but off", {0.f, 0.f, 0.f}, false, true},
    });
}

// The near-miss volumes stop 1.2 short of either end of the car: cars whose ends overlap by
// less than 2.4 have volumes apart, yet they would crash into each other.
TEST_F(TrafficPoolTest, ACarPlacedIntoTheEndOfAnotherIsSwitchedOffThoughTheirVolumesAreApart) {
    options.volumeInset = 1.2f;
    begin();
    // With the inset each volume is 4 - 2.4 = 1.6 long. At an offset of 2 the volumes are 0.4
    // apart while the bodies overlap by 2, so comparing volumes alone would leave the car on.
    expectClipping({
        {"ends overlapping by 2", {0.f, 0.f, 2.f}, true, false},
        {"ends overlapping by 0.2 behind", {0.f, 0.f, -3.8f}, true, false},
        {"ends apart by 0.2", {0.f, 0.f, 4.2f}, true, true},
        {"overlapping but off", {0.f, 0.f, 2.f}, false, true},
    });
}

TEST_F(TrafficPoolTest, CarsOutsideTheWindowAreReplacedWhetherOnOrOff) {
    const float refZ = 5000.f;
    struct Case {
        const char* name;
        bool first;  // FirstGenrateTraffic, else AnimateTraffic
        float dz;    // car z minus reference z
        bool on;
        bool placed;
    };
    // The cases sit half a unit either side of each limit: 50 behind and 1200 ahead for recycling,
    // 10 behind and 20 ahead for the first fill. A car inside the window keeps its on/off state.
    const Case cases[] = {
        {"recycle: 50.5 behind", false, -50.5f, false, true},
        {"recycle: 49.5 behind", false, -49.5f, true, false},
        {"recycle: 1199.5 ahead", false, 1199.5f, true, false},
        {"recycle: 1200.5 ahead, on", false, 1200.5f, true, true},
        {"recycle: far behind, on", false, -400.f, true, true},
        {"first fill: 10.5 behind", true, -10.5f, false, true},
        {"first fill: 9.5 behind", true, -9.5f, false, false},
        {"first fill: 19.5 ahead", true, 19.5f, false, false},
        {"first fill: 20.5 ahead", true, 20.5f, false, true},
    };
    begin();
    view->transform().setPosition({0.f, 0.f, refZ});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Car 1 sits in every window and must never move.
        place(1, {laneX[1], 0.5f, refZ + 5.f});
        place(0, {laneX[0], 0.5f, refZ + c.dz});
        if (!c.on) tcar(0).gameObject().setActive(false);
        // Needed in every round, since a placement in the previous one left lane 1 as the last
        // lane and a repeat would be refused.
        nextLaneIs(1);
        if (c.first)
            traffic->FirstGenrateTraffic();
        else
            traffic->AnimateTraffic();
        const float z = pos(0).z;
        if (c.placed) {
            EXPECT_TRUE(isOn(0));
            EXPECT_GE(z - refZ, 400.f);
            EXPECT_LT(z - refZ, 800.f);
        } else {
            // No frame runs between placing the car and this check, so an untouched car has not
            // driven at all.
            EXPECT_FLOAT_EQ(z, refZ + c.dz);
            EXPECT_EQ(isOn(0), c.on);
        }
        EXPECT_FLOAT_EQ(pos(1).z, refZ + 5.f);
    }
}

TEST_F(TrafficPoolTest, FirstFillAfterAQuarterSecondThenRecyclingEveryTwoSecondsFromThree) {
    carCount = 1;
    // begin() is not used because it runs 0.3 s on, past the first fill that this test times.
    startRun(Gametype::infinite);
    view->transform().setPosition({0.f, 0.f, 100.f});  // the new car is 100 behind
    nextLaneIs(1);
    frames(1);  // the pool starts
    seconds(0.2);
    EXPECT_FALSE(isOn(0));
    seconds(0.1);
    ASSERT_TRUE(isOn(0));
    EXPECT_GE(pos(0).z, 500.f);

    // Every due recycle finds the car far behind.
    auto leaveBehind = [&] {
        // 100000 is far more than a car can drive during the waits, so a car found ahead of the
        // view must have been recycled. Picking the lane not used last keeps the due placement
        // from being refused.
        view->transform().setPosition({0.f, 0.f, pos(0).z + 100000.f});
        nextLaneIs(1 - traffic->lastNum);
    };
    leaveBehind();
    seconds(2.55);  // t ~ 2.9
    EXPECT_LT(pos(0).z, view->transform().position().z);
    seconds(0.2);  // t ~ 3.1
    EXPECT_GE(pos(0).z - view->transform().position().z, 400.f);

    leaveBehind();
    seconds(1.8);  // t ~ 4.9
    EXPECT_LT(pos(0).z, view->transform().position().z);
    seconds(0.2);  // t ~ 5.1
    EXPECT_GE(pos(0).z - view->transform().position().z, 400.f);
}

TEST_F(TrafficPoolTest, CarsPlacedOneAfterTheOtherNeverShareALane) {
    carCount = 8;
    begin();
    std::vector<glm::vec3> before;
    for (int i = 0; i < carCount; ++i) before.push_back(pos(i));
    view->transform().setPosition({0.f, 0.f, 1000.f});  // every car is far behind
    traffic->AnimateTraffic();

    std::vector<int> lanes;
    for (int i = 0; i < carCount; ++i) {
        // An unchanged position marks a refused placement. A car that was moved but switched off
        // for landing on another still counts, as it took its lane.
        if (pos(i) == before[i]) {
            EXPECT_FALSE(isOn(i));  // a repeated lane: not moved, still waiting
            continue;
        }
        lanes.push_back(tcar(i).currentLine);
        EXPECT_FLOAT_EQ(pos(i).x, laneX[tcar(i).currentLine]);
    }
    // With fewer than two placed cars the loop below would compare nothing and pass.
    ASSERT_GE(lanes.size(), 2u);
    for (std::size_t i = 1; i < lanes.size(); ++i) EXPECT_NE(lanes[i], lanes[i - 1]) << i;
}

TEST_F(TrafficPoolTest, PausingFreezesEveryCarInPlaceAndResumingLetsThemDriveOn) {
    begin();
    place(0, {laneX[0], 0.5f, 300.f});
    seconds(0.5);
    const glm::vec3 cruising = tcar(0).rigid->velocity();
    ASSERT_GT(cruising.z, 40.f);

    gm->isGamePause = true;
    frames(1);
    EXPECT_TRUE(tcar(0).rigid->isKinematic());
    EXPECT_TRUE(tcar(1).rigid->isKinematic());  // cars waiting in the pool too
    const glm::vec3 held = pos(0);
    seconds(1.0);
    EXPECT_EQ(pos(0), held);

    gm->isGamePause = false;
    frames(1);
    EXPECT_FALSE(tcar(0).rigid->isKinematic());
    EXPECT_FALSE(tcar(1).rigid->isKinematic());
    seconds(0.5);
    // Half a second at 52.5 covers about 26, so more than 20 shows that the car is driving at
    // close to full speed again.
    EXPECT_GT(pos(0).z - held.z, 20.f);
    EXPECT_NEAR(tcar(0).rigid->velocity().z, kCruise, 1.5f);
}

}  // namespace
}  // namespace rb::game::test
