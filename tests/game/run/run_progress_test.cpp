// The frame step of a run: score, distance, the mission clock, the challenge targets and their
// speed clock, near misses, the display refresh and the two end transitions.
#include <string>

#include <gtest/gtest.h>

#include "game/run/run_fixture.h"

namespace rb::game::test {
namespace {

using MissionClockTest = RunFixture;

// The time is written to the catalogue before startRun because the run takes its clock from the
// mission record when the scene starts. The rest follows the clock through its phases: held by the
// briefing, running, then failing the run as it crosses zero.
TEST_F(MissionClockTest, ARunningClockFailsTheMissionOnceWhenItRunsOut) {
    missions.MissionObjects[0].time = 2.f;
    startRun(Gametype::Mission);
    frames(1);  // the start frame was already under way at full speed
    const float held = gm->LevelTime;
    EXPECT_NEAR(held, 2.f - kDt, 1e-5f);
    // A whole second under the open briefing must leave the clock exactly as it was; half of the 2
    // s would be gone if it ran here.
    seconds(1.0);
    EXPECT_FLOAT_EQ(gm->LevelTime, held);  // the briefing holds the clock
    closeBriefing();
    EXPECT_LT(gm->LevelTime, held);
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_EQ(gm->LevelTimerTxt->text, "2");  // 1.9 s left, to the nearest second

    // About 1.9 s are left, so this wait crosses zero. The final frame may overshoot, hence the
    // check for zero or less rather than equality.
    seconds(2.0);
    EXPECT_LE(gm->LevelTime, 0.f);
    EXPECT_TRUE(gm->isGameOver);
    // A lost run raises isGameComplete as well as isGameOver, so only isGameOver tells a loss from
    // a win.
    EXPECT_TRUE(gm->isGameComplete);
    EXPECT_TRUE(gm->isOnetimeClick);
    EXPECT_FALSE(gm->isGamePlayStart);
    EXPECT_TRUE(on(gm->lvlFailPanel));
    EXPECT_FALSE(on(gm->Player));
    EXPECT_FALSE(on(gm->chunksEnviroments));
    EXPECT_TRUE(gm->EngineSource->mute());
    // The engine falls silent but the general source stays audible while the fail panel is up.
    EXPECT_FALSE(sounds->audioSource->mute());
    EXPECT_EQ(gm->LevelTimerTxt->text, "0");
}

TEST_F(MissionClockTest, AClockThatDoesNotRunKeepsTheRecordTimeAndNeverTimesOut) {
    missionSelection.CurrentMission = 1;  // 45 s, clock off
    startRun(Gametype::Mission);
    frames(1);
    closeBriefing();
    // Longer than the record's 45 s, so a clock that did run would have failed the mission by now.
    seconds(60);
    EXPECT_FLOAT_EQ(gm->LevelTime, 45.f);
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_FALSE(on(gm->lvlFailPanel));
    EXPECT_EQ(gm->LevelTimerTxt->text, "");
}

TEST_F(MissionClockTest, AMissionWithoutAPositiveTimeFailsAtTheFirstFrame) {
    // The time-out test does not look at whether the clock runs.
    missionSelection.CurrentMission = 1;
    missions.MissionObjects[1].time = 0.f;
    startRun(Gametype::Mission);
    // The briefing is still open here, so neither closing it nor the start of driving is needed
    // for the time-out.
    frames(2);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_TRUE(on(gm->lvlFailPanel));
}

TEST_F(MissionClockTest, PauseHoldsTheClockAndTheProgressBarFollowsTheCar) {
    startRun(Gametype::Mission);
    frames(1);
    closeBriefing();
    // The flag is set directly, without a pause call, so this checks that the clock itself obeys
    // isGamePause.
    gm->isGamePause = true;
    const float left = gm->LevelTime;
    seconds(1);
    EXPECT_FLOAT_EQ(gm->LevelTime, left);
    gm->isGamePause = false;

    // Mission 0 is 2500 long, so z = 1250 gives 1250 / 2500 = 0.5, and the slider shows that same
    // fraction.
    gm->Player->transform().setPosition({0.f, 0.f, 1250.f});
    frames(1);
    EXPECT_FLOAT_EQ(gm->playerPosition, 0.5f);
    EXPECT_FLOAT_EQ(gm->ProgressSlider->value(), 0.5f);
}

TEST_F(MissionClockTest, TheFailTransitionRunsOnlyOnce) {
    startRun(Gametype::infinite);
    frames(1);
    gm->ConfirmFailed();
    EXPECT_TRUE(gm->isGameOver);
    // Undo two visible effects of the first call; a second transition would hide the player and
    // open the panel again.
    gm->Player->setActive(true);
    gm->lvlFailPanel->setActive(false);
    gm->ConfirmFailed();
    EXPECT_TRUE(on(gm->Player));
    EXPECT_FALSE(on(gm->lvlFailPanel));
}

// The cockpit's hum went on under the fail panel, long after the car was gone.
TEST_F(MissionClockTest, TheFailPanelSilencesTheCockpitHumAsCompletionDoes) {
    startRun(Gametype::infinite);
    frames(1);
    // The scene builds this object switched off, so without this line the last check would hold
    // even if failing did nothing to it.
    gm->dashboardsound->setActive(true);  // driven from the dashboard camera
    gm->ConfirmFailed();
    EXPECT_TRUE(on(gm->lvlFailPanel));
    EXPECT_FALSE(on(gm->dashboardsound));
}

class ChallengeRunTest : public RunFixture {
protected:
    // The course must be chosen before the scene starts, since the run start copies the targets of
    // CurrentChallenge. On return the briefing is closed and driving has begun.
    void startCourse(int course) {
        challengeSelection.CurrentChallenge = course;
        startRun(Gametype::Challenge);
        frames(1);
        closeBriefing();
    }
    // Each call counts at once, with no frame in between; the tests run a frame afterwards before
    // they look for the win.
    void nearMisses(int n) {
        for (int i = 0; i < n; ++i) gm->SideWayScoreFunc();
    }
    // Jumps to an absolute position instead of driving there. The next counted frame adds the
    // whole jump to the distance, so from the origin driveTo(3.1f) gives 3.1 km, but a later call
    // adds only the gap between the two positions.
    void driveTo(float km) { gm->Player->transform().setPosition({0.f, 0.f, km * 1000.f}); }
};

TEST_F(ChallengeRunTest, IsWonOnlyWhenDistanceSpeedTimeAndNearMissesAreAllReached) {
    startCourse(0);  // 3 km, 20 s above 80, 10 near misses
    car->speed = 120.f;
    driveTo(3.1f);
    nearMisses(9);
    // One second more than the 20 s target, so time and distance are both met and the missing near
    // miss is all that holds the win back.
    seconds(21);
    EXPECT_GE(gm->challengeTime, 20.f);
    EXPECT_FALSE(on(gm->lvlEndImage));  // one near miss short

    nearMisses(1);
    frames(1);
    EXPECT_TRUE(on(gm->lvlEndImage));
    EXPECT_FALSE(gm->isGamePlayStart);
    EXPECT_FALSE(on(gm->lvlCompletePanel));
    // The complete panel follows the banner after two seconds; 2.05 s goes just past that.
    seconds(2.05);
    EXPECT_TRUE(on(gm->lvlCompletePanel));
    EXPECT_TRUE(gm->isGameComplete);
    EXPECT_FALSE(gm->isGameOver);
}

// Course 0 asks for 3 km, 20 s above 80 and 10 near misses: each target alone holds the win back.
struct ShortTarget {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    float km;
    // Held for the whole run. The speed clock needs more than 80, so exactly 80 counts as falling
    // short.
    float speed;
    int nearMisses;
};

class ChallengeShortOfOneTarget : public ChallengeRunTest,
                                  public ::testing::WithParamInterface<ShortTarget> {};

TEST_P(ChallengeShortOfOneTarget, IsNotWon) {
    const ShortTarget c = GetParam();
    startCourse(0);
    car->speed = c.speed;
    driveTo(c.km);
    nearMisses(c.nearMisses);
    // 25 s would fill the 20 s speed target with time to spare, so a case at speed 120 fails on
    // its other target and not for lack of time.
    seconds(25);
    EXPECT_FALSE(on(gm->lvlEndImage));
    EXPECT_FALSE(gm->isMsgCallOff);
    EXPECT_TRUE(gm->isGamePlayStart);
}

// Each row misses one target narrowly and meets the other two: 2.9 of 3 km, speed 80 where more is
// needed, 9 of 10 near misses.
INSTANTIATE_TEST_SUITE_P(Targets, ChallengeShortOfOneTarget,
                         ::testing::Values(ShortTarget{"Distance", 2.9f, 120.f, 10},
                                           ShortTarget{"SpeedTime", 3.1f, 80.f, 10},
                                           ShortTarget{"NearMisses", 3.1f, 120.f, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChallengeRunTest, ACourseWithoutSpeedTargetIsWonOnDistanceAndNearMisses) {
    startCourse(1);  // 2 km, time 0, 5 near misses
    // Below 80, so the speed clock stays at zero; a required time of 0 is already met by that.
    car->speed = 50.f;
    nearMisses(5);
    frames(1);
    EXPECT_FALSE(on(gm->lvlEndImage));
    // Exactly the required 2 km: reaching the target is enough, it need not be passed.
    driveTo(2.f);
    frames(1);
    EXPECT_TRUE(on(gm->lvlEndImage));
    EXPECT_FLOAT_EQ(gm->challengeTime, 0.f);
}

TEST_F(ChallengeRunTest, TheSpeedClockCountsOnlyAbove80AndStopsAtTheTarget) {
    startCourse(0);
    car->speed = 80.f;
    seconds(2);
    EXPECT_FLOAT_EQ(gm->challengeTime, 0.f);
    EXPECT_EQ(gm->challengetimertxt->text, "");

    car->speed = 80.5f;
    // 2.6 s would round to 3, so the text "2" shows that the display cuts off the fraction.
    seconds(2.6);
    EXPECT_NEAR(gm->challengeTime, 2.6f, 2 * kDt);
    EXPECT_EQ(gm->challengetimertxt->text, "2") << "whole seconds reached, not rounded up";

    gm->isGamePause = true;
    const float held = gm->challengeTime;
    seconds(1);
    EXPECT_FLOAT_EQ(gm->challengeTime, held);
    gm->isGamePause = false;

    seconds(17);  // 19.6 s above 80: rounded, the display would show the target met
    EXPECT_LT(gm->challengeTime, 20.f);
    EXPECT_EQ(gm->challengetimertxt->text, "19");
    // Far longer than the 0.4 s still needed. The clock stops on the frame that reaches 20, so it
    // overshoots by less than one frame. Distance and near misses are still zero, so meeting the
    // time cannot win the course and end the run.
    seconds(30);
    EXPECT_GE(gm->challengeTime, 20.f);
    EXPECT_LT(gm->challengeTime, 20.f + kDt);
    EXPECT_EQ(gm->challengetimertxt->text, "20");
}

// Seven near misses against a target of five: showNearMiss and its text stop at 5, while
// NearToMiss keeps the true count of 7.
TEST_F(ChallengeRunTest, TheNearMissDisplayStopsAtTheTargetWhileTheCountGoesOn) {
    startCourse(1);  // 5 near misses required
    nearMisses(7);
    EXPECT_EQ(gm->showNearMiss, 5);
    EXPECT_EQ(gm->challengeNeartomisstxt->text, "5");
    EXPECT_EQ(gm->NearToMiss, 7);
}

TEST_F(ChallengeRunTest, TheNearMissPopupShowsForAMomentInEveryGameType) {
    startRun(Gametype::infinite);
    frames(1);
    gm->SideWayScoreFunc();
    EXPECT_TRUE(on(gm->sideWaytextObj));
    EXPECT_EQ(gm->NearToMiss, 1);
    EXPECT_EQ(gm->showNearMiss, 0);  // the challenge display is not touched
    EXPECT_EQ(gm->challengeNeartomisstxt->text, "");
    // The popup is still up after 0.3 s and gone after 0.4 s, so these two waits bracket its
    // duration.
    seconds(0.3);
    EXPECT_TRUE(on(gm->sideWaytextObj));
    seconds(0.1);
    EXPECT_FALSE(on(gm->sideWaytextObj));
}

using CompletionTest = RunFixture;

TEST_F(CompletionTest, TheBannerComesAtOnceAndTheCompletePanelTwoSecondsLater) {
    startRun(Gametype::infinite);
    // Lets the 0.05 s delayed start of driving pass, so that it cannot set isGamePlayStart again
    // after the completion has cleared it.
    seconds(0.2);
    gm->dashboardsound->setActive(true);
    // Switched off so that its return with the complete panel can be seen.
    gm->PlayerCameras[0]->setActive(false);
    gm->LevelCompleteCallBack();

    EXPECT_TRUE(on(gm->lvlEndImage));
    EXPECT_FALSE(on(gm->AllgamePlayBtns));
    EXPECT_FALSE(on(gm->trafficSpwaner));
    EXPECT_FALSE(on(gm->dashboardsound));
    EXPECT_TRUE(sounds->audioSource->mute());
    EXPECT_TRUE(sounds->boosterSource->mute());
    EXPECT_TRUE(gm->EngineSource->mute());
    EXPECT_TRUE(gm->isMsgCallOff);
    EXPECT_FALSE(gm->isGamePlayStart);

    // Just short of the two seconds: the banner is up, but the player must stay in the scene until
    // the panel opens.
    seconds(1.9);
    EXPECT_FALSE(on(gm->lvlCompletePanel));
    EXPECT_FALSE(gm->isGameComplete);
    EXPECT_TRUE(on(gm->Player));

    // Raised by hand to show that the panel step clears it.
    gm->isOnetimeClick = true;
    // Brings the total to 1.9 + 0.15 = 2.05 s, just past the delay.
    seconds(0.15);
    EXPECT_TRUE(on(gm->lvlCompletePanel));
    EXPECT_TRUE(gm->isGameComplete);
    EXPECT_TRUE(on(gm->PlayerCameras[0]));
    EXPECT_FALSE(gm->isOnetimeClick);
    EXPECT_FALSE(on(gm->Player));
    EXPECT_FALSE(on(gm->chunksEnviroments));
    EXPECT_FALSE(sounds->audioSource->mute());  // the panel's count-up must be heard
    EXPECT_TRUE(gm->EngineSource->mute());
}

using FrameStepTest = RunFixture;

struct MoveCase {
    const char* name;
    glm::vec3 step;  // per frame
};

// Distance is the length of the path, not the net displacement or the forward progress: moving
// backward adds as much as moving forward.
TEST_F(FrameStepTest, DistanceCountsWorldMovementInEveryDirectionInKilometres) {
    const MoveCase moves[] = {
        {"forward", {0.f, 0.f, 2.f}},   {"backward", {0.f, 0.f, -2.f}},
        {"sideways", {1.5f, 0.f, 0.f}}, {"up", {0.f, 0.5f, 0.f}},
        {"diagonal", {3.f, 0.f, 4.f}},
    };
    startRun(Gametype::infinite);
    frames(1);
    for (const MoveCase& m : moves) {
        SCOPED_TRACE(m.name);
        const float before = gm->distance;
        // One step per frame, so each is measured against the position of the frame before.
        for (int i = 0; i < 10; ++i) {
            Transform& t = gm->Player->transform();
            t.setPosition(t.position() + m.step);
            frames(1);
        }
        // For the diagonal, the step length is 5, so ten frames make 50 units, or 0.05 km.
        EXPECT_NEAR(gm->distance - before, 10.f * glm::length(m.step) / 1000.f, 1e-5f);
    }
}

TEST_F(FrameStepTest, TheFirstCountedFrameAddsTheDistanceFromTheOrigin) {
    startRun(Gametype::freeMode);
    // Placed before the first frame. The previous position starts at the origin, so 500 units
    // count as 0.5 km at once, and the second frame, without movement, adds nothing.
    gm->Player->transform().setPosition({0.f, 0.f, 500.f});
    frames(1);
    EXPECT_NEAR(gm->distance, 0.5f, 1e-6f);
    frames(1);
    EXPECT_NEAR(gm->distance, 0.5f, 1e-6f);
}

TEST_F(FrameStepTest, ScoreGrowsFromTheMinimumSpeedAndTheDisplayRefreshesEveryFourTenths) {
    startRun(Gametype::infinite);
    frames(1);
    // Just under the minimum speed, so a full second earns nothing.
    car->speed = 19.9f;
    seconds(1);
    EXPECT_FLOAT_EQ(gm->score, 0.f);

    car->speed = 100.f;
    seconds(2);
    // Score grows by speed times seconds times 0.05, here 100 * 2 * 0.05 = 10; the tolerance
    // covers the frame stepping.
    EXPECT_NEAR(gm->score, 100.f * 2.f * 0.05f, 0.2f);

    gm->Player->transform().setPosition({0.f, 0.f, 2600.f});
    // 87.6 is below this raised minimum, so the score cannot change between the last refresh and
    // the comparison with its text.
    gm->minimumSpeedForGainScore = 90.f;  // hold the score still for the refresh
    car->speed = 87.6f;
    // Slightly more than the 0.4 s period, so at least one refresh falls within the wait. Speed
    // and distance are rounded to the nearest whole: 87.6 to 88, 2.6 km to 3.
    seconds(0.45);
    EXPECT_EQ(gm->PlayerSpeedtxt->text, "88");
    EXPECT_EQ(gm->Distancetxt->text, "3");
    EXPECT_EQ(gm->Scoretxt->text, std::to_string(static_cast<int>(std::round(gm->score))));
    EXPECT_TRUE(on(gm->Distance_Meter));
}

TEST_F(FrameStepTest, AChallengeShowsItsDistanceOnTheChallengeDisplayInstead) {
    challengeSelection.CurrentChallenge = 0;
    startRun(Gametype::Challenge);
    frames(1);
    // Switched on first, so that the check below sees the challenge refresh hide it.
    gm->Distance_Meter->setActive(true);
    closeBriefing();
    gm->Player->transform().setPosition({0.f, 0.f, 1400.f});
    seconds(0.5);
    EXPECT_EQ(gm->challengedistance->text, "1");
    EXPECT_EQ(gm->Distancetxt->text, "");
    EXPECT_FALSE(on(gm->Distance_Meter));
    // 2.9 km of the 3 the course asks for: the display must not read "3/ 3" before the target.
    gm->Player->transform().setPosition({0.f, 0.f, 2900.f});
    // Unlike the endless display, which rounds 2.6 up to 3, this one drops the fraction: 2.9 km
    // reads 2.
    seconds(0.5);
    EXPECT_LT(gm->distance, 3.f);
    EXPECT_EQ(gm->challengedistance->text, "2");
}

TEST_F(FrameStepTest, NothingCountsOnceTheRunIsLostOrComplete) {
    startRun(Gametype::infinite);
    frames(1);
    car->speed = 100.f;
    // Each pass raises just one of the two flags, so either alone must stop the counting.
    for (bool over : {true, false}) {
        gm->isGameOver = over;
        gm->isGameComplete = !over;
        const float score = gm->score, dist = gm->distance;
        // If it were counted, this jump would add 0.05 km, and the car's speed of 100 would raise
        // the score during the wait.
        gm->Player->transform().setPosition(gm->Player->transform().position() + glm::vec3(0, 0, 50));
        seconds(0.5);
        EXPECT_FLOAT_EQ(gm->score, score);
        EXPECT_FLOAT_EQ(gm->distance, dist);
    }
}

TEST_F(FrameStepTest, ARefreshWithoutTheCarIsLoggedAndTheRunGoesOn) {
    startRun(Gametype::infinite);
    seconds(0.1);
    car->gameObject().engine().destroy(car->gameObject());
    frames(1);
    // Drops whatever was logged up to here, so the count covers only the wait that follows.
    log_.sink().clear();
    seconds(0.45);
    EXPECT_EQ(log_->count("The object has been destroyed but you are still trying to access it."), 1);
    // The error ends that one refresh but not its repetition: the call stays scheduled.
    EXPECT_TRUE(gm->isInvoking("LateDisplay"));
}

}  // namespace
}  // namespace rb::game::test
