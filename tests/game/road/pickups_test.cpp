#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "game/road/pickup_obj.h"
#include "game/road/pickup_pooling.h"
#include "game/run/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace rb::game::test {
namespace {

constexpr float kLaneX[] = {-6.f, -2.f, 2.f, 6.f};

// A pickup group as the scene builds it: a root with the marker and one coin and two boosters.
// Each copy starts far behind the road so that the first pass places it.
Template groupTemplate(const std::string& name, float startZ = -1000.f) {
    return [name, startZ](Scene& s, Transform* parent) -> GameObject& {
        GameObject& root = s.createObject(name, parent);
        root.addComponent<PickUp_Obj>();
        root.transform().setPosition({0.f, 0.5f, startZ});
        root.transform().setRotation(Transform::euler({0.f, 30.f, 0.f}));
        const char* tags[] = {"Coin", "Booster", "Booster"};
        for (int i = 0; i < 3; ++i) {
            GameObject& p = s.createObject(std::string(tags[i]) + std::to_string(i), &root.transform());
            p.setTag(tags[i]);
            p.transform().setLocalPosition({0.f, 0.f, 4.f * static_cast<float>(i)});
        }
        return root;
    };
}

class PickUpPoolTest : public rb::test::GameFixture {
protected:
    PickUpPoolTest() {
        PickUpPooling::lastRandomNumber = 0;  // as at process start
        Random::seed(7);
        GameObject& splashObj = engine().createObject("Splash");
        splash = &splashObj.addComponent<Splash>();
        splash->gametype = Splash::Gametype::infinite;  // leaves the traffic direction alone
        GameObject& gmObj = engine().createObject("GameManager");
        gm = &gmObj.addComponent<GameManager>();
        gm->setEnabled(false);  // only its fields are read here
        gm->DashBoardCam = &camera("DashBoardCam", false);
        mainCam = &camera("MainCamera", true);
        for (float x : kLaneX) {
            GameObject& lane = engine().createObject("Lane");
            lane.transform().setPosition({x, 0.f, 0.f});
            lanes.push_back(&lane);
        }
    }
    // A missing reference is logged rather than thrown; none may pass unnoticed.
    void TearDown() override {
        for (const auto& line : log_->lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }

    GameObject& camera(const char* name, bool active) {
        GameObject& o = engine().createObject(name);
        o.setTag("MainCamera");
        o.addComponent<Camera>();
        o.setActive(active);
        return o;
    }

    // The pool starts with the next frame.
    PickUpPooling& makePool(std::vector<PickUps> pick, int laneCount = 4) {
        GameObject& o = engine().createObject("PickUps");
        pool = &o.addComponent<PickUpPooling>();
        pool->lines.assign(lanes.begin(), lanes.begin() + laneCount);
        pool->Pick = std::move(pick);
        return *pool;
    }

    GameObject& group(std::size_t i) const { return pool->_trafficCars.at(i)->gameObject(); }
    float refZ() const { return pool->reference->transform().position().z; }
    static int laneOf(const GameObject& g) {
        for (int i = 0; i < 4; ++i)
            if (g.transform().position().x == kLaneX[i]) return i;
        return -1;
    }
    static bool allChildrenOn(const GameObject& g) {
        for (Transform* c : g.transform().children())
            if (!c->gameObject().activeSelf()) return false;
        return true;
    }

    Splash* splash = nullptr;
    GameManager* gm = nullptr;
    GameObject* mainCam = nullptr;
    std::vector<Handle<GameObject>> lanes;
    PickUpPooling* pool = nullptr;
};

TEST_F(PickUpPoolTest, CreatesTheGroupsUnderThePoolInOrderAndOnlyBehindOnesEnterTheRoad) {
    // Kind A starts behind the window and is placed; kind B starts inside it, so it stays off.
    makePool({{groupTemplate("A"), 2}, {groupTemplate("B", 100.f), 3}});
    frames(1);

    ASSERT_EQ(pool->_trafficCars.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(group(i).name(), i < 2 ? "A" : "B");
        EXPECT_EQ(group(i).transform().parent(), &pool->transform());
    }
    EXPECT_EQ(pool->reference.get(), mainCam);

    seconds(1.0);  // a lane equal to the last one only delays a placement by a pass
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(group(i).activeSelf()) << i;
        EXPECT_GE(laneOf(group(i)), 0);
    }
    for (std::size_t i = 2; i < 5; ++i) {
        EXPECT_FALSE(group(i).activeSelf()) << i;
        EXPECT_EQ(group(i).transform().position(), glm::vec3(0.f, 0.5f, 100.f));
    }
}

TEST_F(PickUpPoolTest, FirstReferenceIsTheDashboardCameraOnlyWhenTheCounterIsTwo) {
    const struct {
        int counter;
        const char* expected;
    } cases[] = {{0, "MainCamera"}, {1, "MainCamera"}, {2, "DashBoardCam"}};
    for (const auto& c : cases) {
        gm->cameraCounter = c.counter;
        makePool({});
        frames(1);
        ASSERT_TRUE(pool->reference) << c.counter;
        EXPECT_EQ(pool->reference->name(), c.expected) << c.counter;
    }
}

TEST_F(PickUpPoolTest, PlacementsGoToAnotherLaneFourHundredToSevenNinetyNineAhead) {
    makePool({{groupTemplate("G"), 1}});
    mainCam->transform().setPosition({0.f, 3.f, 250.f});
    frames(1);
    GameObject& g = group(0);
    // The very first lane draw cannot be lane 0, which is also the "last lane" of a fresh pool.
    EXPECT_NE(laneOf(g), 0);
    EXPECT_NE(laneOf(g), -1);

    std::vector<int> placedLanes{laneOf(g)};
    std::set<int> offsets;
    // Enough draws to reach both ends of the 400 possible distances.
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 before = g.transform().position();
        g.transform().setRotation(Transform::euler({0.f, 45.f, 0.f}));
        pool->ReAlignTraffic(*pool->_trafficCars[0]);
        const glm::vec3 after = g.transform().position();
        if (after == before) continue;  // a repeated lane: not moved
        placedLanes.push_back(laneOf(g));
        EXPECT_FLOAT_EQ(after.y, 0.5f);
        const float offset = after.z - refZ();
        EXPECT_EQ(offset, std::round(offset));
        offsets.insert(static_cast<int>(offset));
        EXPECT_EQ(g.transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f));
        EXPECT_EQ(pool->lastNum, laneOf(g));
    }
    ASSERT_GT(placedLanes.size(), 1000u);
    for (std::size_t i = 1; i < placedLanes.size(); ++i) {
        ASSERT_NE(placedLanes[i], -1);
        EXPECT_NE(placedLanes[i], placedLanes[i - 1]) << "placement " << i;
    }
    EXPECT_EQ(std::set<int>(placedLanes.begin(), placedLanes.end()).size(), 4u);
    EXPECT_EQ(*offsets.begin(), 400);
    EXPECT_EQ(*offsets.rbegin(), 799);
}

TEST_F(PickUpPoolTest, RecyclesOnlyGroupsThatLeftTheWindow) {
    makePool({{groupTemplate("G"), 1}});
    mainCam->transform().setPosition({0.f, 3.f, 1000.f});
    frames(1);
    GameObject& g = group(0);
    GameObject& coin = g.transform().child(0).gameObject();
    // A collected coin comes back exactly when the group is placed again.
    const struct {
        float fromCamera;
        bool placed;
    } cases[] = {{-131.f, true}, {-130.f, false}, {0.f, false}, {800.f, false}, {801.f, true}};
    for (const auto& c : cases) {
        g.transform().setPosition({kLaneX[1], 0.5f, 1000.f + c.fromCamera});
        coin.setActive(false);
        pool->AnimateTraffic();
        EXPECT_EQ(coin.activeSelf(), c.placed) << c.fromCamera;
    }
}

TEST_F(PickUpPoolTest, CollectedPickupsStayOffUntilTheGroupIsPlacedAgain) {
    makePool({{groupTemplate("G"), 1}});
    frames(1);
    GameObject& g = group(0);
    ASSERT_TRUE(g.activeSelf());
    GameObject& coin = g.transform().child(0).gameObject();
    GameObject& booster = g.transform().child(1).gameObject();
    coin.setActive(false);
    booster.setActive(false);

    seconds(2.0);  // eight passes with the group inside the window
    EXPECT_FALSE(coin.activeSelf());
    EXPECT_FALSE(booster.activeSelf());

    // The camera drives on until the group lies 131 behind; the next pass brings both back.
    const float z = g.transform().position().z;
    mainCam->transform().setPosition({0.f, 3.f, z + 131.f});
    seconds(0.3);
    EXPECT_TRUE(allChildrenOn(g));
}

TEST_F(PickUpPoolTest, RepeatedLaneLeavesTheGroupInPlaceAndOffOnlyInTwoWayTraffic) {
    const struct {
        Splash::Mode mode;
        bool onAfterRepeat;
    } cases[] = {{Splash::Mode::OneWay, true}, {Splash::Mode::TwoWay, false}};
    for (const auto& c : cases) {
        splash->mode = c.mode;
        makePool({{groupTemplate("G"), 1}}, 2);  // two lanes: repeats are frequent
        frames(1);
        GameObject& g = group(0);
        int repeats = 0, moves = 0;
        for (int i = 0; i < 60; ++i) {
            const int lastLane = pool->lastNum;
            const glm::vec3 before = g.transform().position();
            g.transform().child(2).gameObject().setActive(false);
            pool->ReAlignTraffic(*pool->_trafficCars[0]);
            // The pickups come back on every attempt, placed or not.
            EXPECT_TRUE(allChildrenOn(g));
            if (pool->randomLine == lastLane) {
                ++repeats;
                EXPECT_EQ(g.transform().position(), before);
                EXPECT_EQ(g.activeSelf(), c.onAfterRepeat);
            } else {
                ++moves;
                EXPECT_TRUE(g.activeSelf());  // a placement switches an idle group back on
                EXPECT_NE(g.transform().position(), before);
            }
        }
        EXPECT_GT(repeats, 5) << static_cast<int>(c.mode);
        EXPECT_GT(moves, 5) << static_cast<int>(c.mode);
    }
}

TEST(PickUpPoolRandom, DrawNeverRepeatsThePreviousNumber) {
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Random::seed(seed);
        PickUpPooling::lastRandomNumber = 0;  // a fresh process
        const int lane = PickUpPooling::GenerateRandomNumber(0, 4);
        EXPECT_GE(lane, 1);
        EXPECT_LT(lane, 4);
        const int next = PickUpPooling::GenerateRandomNumber(0, 4);
        EXPECT_NE(next, lane);
        EXPECT_EQ(PickUpPooling::lastRandomNumber, next);
    }
    // A single value cannot differ from itself; the draw gives it instead of spinning forever.
    PickUpPooling::lastRandomNumber = 0;
    EXPECT_EQ(PickUpPooling::GenerateRandomNumber(0, 1), 0);
    PickUpPooling::lastRandomNumber = 0;
}

}  // namespace
}  // namespace rb::game::test
