/*
 * Checks which lane a bot picks and how long it has before it meets the car ahead. Each view comes
 * from road(), which puts the bot at z 1000. An obstacle's second number less 1000 is thus its
 * distance ahead, and its third is its speed.
 */
#include <gtest/gtest.h>

#include "app/bot.h"

namespace rb::app {
namespace {

const std::vector<float> kLanes{-8.75f, -5.25f, -1.75f, 1.75f, 5.25f, 8.75f};

BotView road(float carX, std::vector<BotObstacle> cars, float speed = 150.f) {
    BotView v;
    v.carX = carX;
    v.carZ = 1000.f;
    v.speed = speed;
    v.lanes = kLanes;
    v.obstacles = std::move(cars);
    return v;
}

TEST(BotTest, CarefulBotKeepsAClearLaneAndLeavesABlockedOne) {
    struct Case {
        const char* what;
        BotView view;
        int lane;
    };
    // With both neighbours free the lower lane wins: 2, not 4. The oncoming car, 300 ahead, closes
    // at 150 + 60 = 210 and forces a move; the slow one 500 ahead closes at only 90 and does not.
    const Case cases[] = {
        {"empty road", road(1.75f, {}), 3},
        {"slow car far ahead", road(1.75f, {{1.75f, 1500.f, 60.f}}), 3},
        {"slow car close ahead: moves next door", road(1.75f, {{1.75f, 1100.f, 60.f}}), 2},
        {"blocked left too: goes right", road(1.75f, {{1.75f, 1100.f, 60.f}, {-1.75f, 1120.f, 60.f}}), 4},
        {"a car alongside blocks the way across",
         road(1.75f, {{1.75f, 1100.f, 60.f}, {-1.75f, 1000.f, 60.f}, {5.25f, 1003.f, 60.f}}), 3},
        {"oncoming car closes fast", road(-1.75f, {{-1.75f, 1300.f, -60.f}}), 1},
        {"cars behind do not matter", road(1.75f, {{1.75f, 950.f, 60.f}}), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(chooseLane(c.view, BotStyle::Careful), c.lane) << c.what;
}

TEST(BotTest, RecklessBotHeadsForTheNearestCarAhead) {
    EXPECT_EQ(chooseLane(road(1.75f, {{-8.75f, 1200.f, 60.f}, {5.25f, 1080.f, 60.f}}), BotStyle::Reckless), 4);
    EXPECT_EQ(chooseLane(road(1.75f, {{-8.75f, 990.f, 60.f}}), BotStyle::Reckless), 3);  // only behind: stay
}

TEST(BotTest, TimeToContactUsesTheClosingSpeed) {
    // 95 ahead, closing at 150 - 60 = 90, gives 1.0 s because 5 comes off the distance first. A
    // car 2 ahead is within that 5, hence 0.
    EXPECT_NEAR(timeToContact(road(1.75f, {{1.75f, 1095.f, 60.f}}, 150.f), 3), 1.0f, 1e-4f);
    EXPECT_GT(timeToContact(road(1.75f, {{1.75f, 1095.f, 200.f}}, 150.f), 3), 1e5f);  // pulling away
    EXPECT_EQ(timeToContact(road(1.75f, {{1.75f, 1002.f, 60.f}}, 150.f), 3), 0.f);    // alongside
    EXPECT_EQ(laneOf(kLanes, 0.1f), 3);
    EXPECT_EQ(laneOf(kLanes, -20.f), 0);
}

}  // namespace
}  // namespace rb::app
