#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/road/traffic_scene.h"

namespace rb::game::test {
namespace {

// The player's body rides beside traffic car 0: clear of its near-miss volume, then overlapping
// it (the model stays clear of the car's hit volume either way).
const glm::vec3 kBeside{4.5f, 0.f, 0.f};
const glm::vec3 kClose{2.5f, 0.f, 0.f};

class NearMissTest : public TrafficScene {
protected:
    void setUpPass(Gametype type = Gametype::infinite) {
        begin(type);
        modelBox->setEnabled(false);  // passes only, no hits
        place(0, {laneX[0], 0.5f, 300.f});
        ride(0, kBeside);
        seconds(0.3);
    }
    void moveTo(const glm::vec3& offset, int n = 2) {
        follow->offset = offset;
        frames(n);
    }
    bool popupOn() const { return gm->sideWaytextObj->activeSelf(); }
};

TEST_F(NearMissTest, EachEntryCountsOnceAndACarCountsAtMostOncePerQuarterSecond) {
    setUpPass();
    ASSERT_EQ(gm->NearToMiss, 0);

    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 1);
    EXPECT_EQ(oneShotsOf(passClip), 1);
    EXPECT_TRUE(popupOn());
    EXPECT_TRUE(tcar(0).isoneTimeHit);

    seconds(0.5);  // driving alongside is no new entry
    EXPECT_EQ(gm->NearToMiss, 1);

    moveTo(kBeside);
    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 2);

    // Out and in again right away: the car's latch still holds.
    moveTo(kBeside);
    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 2);
    EXPECT_EQ(oneShotsOf(passClip), 2);

    seconds(0.2);  // the latch of the second pass has cleared
    EXPECT_FALSE(tcar(0).isoneTimeHit);
    moveTo(kBeside);
    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 3);
    expectNoErrors();
}

TEST_F(NearMissTest, PassingTwoCarsAtOnceCountsTwo) {
    setUpPass();
    place(0, {-2.5f, 0.5f, 300.f});
    place(1, {2.5f, 0.5f, 300.f});
    // Between the two lanes, first well behind them, then level with both.
    ride(0, {2.5f, 0.f, -10.f});
    seconds(0.3);
    ASSERT_EQ(gm->NearToMiss, 0);
    moveTo({2.5f, 0.f, 0.f});
    EXPECT_EQ(gm->NearToMiss, 2);
    EXPECT_TRUE(tcar(0).isoneTimeHit);
    EXPECT_TRUE(tcar(1).isoneTimeHit);
    EXPECT_EQ(oneShotsOf(passClip), 2);
}

struct BlockCase {
    const char* name;
    bool aiAnim;     // a hit animation runs somewhere
    bool hitWithAI;  // the player is in the hit slowdown
};

class NearMissBlockTest : public NearMissTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(NearMissBlockTest, NoNearMissWhileAHitIsBeingPlayedOut) {
    const BlockCase& c = GetParam();
    setUpPass();
    gm->isAIAnimRun = c.aiAnim;
    car->isHitWithAI = c.hitWithAI;
    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 0);
    EXPECT_FALSE(tcar(0).isoneTimeHit);
    EXPECT_EQ(oneShotsOf(passClip), 0);
    EXPECT_FALSE(popupOn());

    gm->isAIAnimRun = false;
    car->isHitWithAI = false;
    moveTo(kBeside);
    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 1);
}

INSTANTIATE_TEST_SUITE_P(Blocks, NearMissBlockTest,
                         ::testing::Values(BlockCase{"HitAnimation", true, false},
                                           BlockCase{"HitSlowdown", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NearMissTest, OnlyThePlayersBodyCounts) {
    setUpPass();
    tcar(0).onTriggerEnter(*modelBox);  // the car model, tagged "Player"
    EXPECT_EQ(gm->NearToMiss, 0);
    EXPECT_FALSE(tcar(0).isoneTimeHit);
}

TEST_F(NearMissTest, AFastContactHoldsTheLatchSoTheCrashIsNoNearMiss) {
    options.hitTrigger = false;  // the contact alone, without the hit reaction
    setUpPass();
    car->speed = 120.f;
    // A contact ahead of the car, by the model alone.
    bodyBox->setEnabled(false);
    modelBox->setEnabled(true);
    follow->car.reset();
    car->gameObject().transform().setPosition(pos(0) + glm::vec3(0.f, 0.f, 5.f));
    for (int i = 0; i < 20 && !tcar(0).immobilized; ++i) frames(1);
    ASSERT_TRUE(tcar(0).immobilized);
    modelBox->setEnabled(false);
    bodyBox->setEnabled(true);
    follow->car = &tcar(0);

    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 0);
    seconds(1.0);
    moveTo(kBeside);
    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 0);
    seconds(0.8);  // 1.75 s after the contact
    moveTo(kBeside);
    moveTo(kClose);
    EXPECT_EQ(gm->NearToMiss, 1);
}

// --- The near-miss popup text ---

TEST_F(NearMissTest, EachShowingDisplaysTheScoreAndRaisesItForTheNext) {
    begin();
    gm->SideWayScoreFunc();
    EXPECT_EQ(scoreText->sideWayScoreTxt->text, "100+");
    EXPECT_FLOAT_EQ(scoreText->timer, gm->timer);
    EXPECT_EQ(GameManager::sideWayscore, 100);
    frames(1);
    EXPECT_EQ(GameManager::sideWayscore, 200);
    EXPECT_TRUE(scoreText->isFirstTime);
    seconds(0.3);
    EXPECT_EQ(GameManager::sideWayscore, 200);  // once per showing

    seconds(0.1);
    ASSERT_FALSE(popupOn());
    gm->SideWayScoreFunc();
    EXPECT_EQ(scoreText->sideWayScoreTxt->text, "200+");
    EXPECT_FALSE(scoreText->isFirstTime);
    frames(1);
    EXPECT_EQ(GameManager::sideWayscore, 300);
}

TEST_F(NearMissTest, ASecondNearMissWhileTheTextIsShownCountsButDoesNotRefreshIt) {
    begin();
    gm->SideWayScoreFunc();
    seconds(0.1);
    gm->SideWayScoreFunc();  // the text is still on
    seconds(0.1);
    EXPECT_EQ(gm->NearToMiss, 2);
    EXPECT_EQ(scoreText->sideWayScoreTxt->text, "100+");
    EXPECT_EQ(GameManager::sideWayscore, 200);

    seconds(0.5);  // both hide calls have run
    ASSERT_FALSE(popupOn());
    gm->SideWayScoreFunc();
    EXPECT_EQ(scoreText->sideWayScoreTxt->text, "200+");
}

TEST_F(NearMissTest, TheScoreKeepsGrowingIntoTheNextRun) {
    begin();
    gm->SideWayScoreFunc();
    seconds(0.5);
    ASSERT_EQ(GameManager::sideWayscore, 200);

    nextRun();
    frames(1);
    EXPECT_EQ(gm->NearToMiss, 0);
    gm->SideWayScoreFunc();
    EXPECT_EQ(scoreText->sideWayScoreTxt->text, "200+");
}

}  // namespace
}  // namespace rb::game::test
