// Traffic hits, hearts and the revive offer of a run.
#include <string>

#include <gtest/gtest.h>

#include "game/ads/vorpex_ad_controller.h"
#include "game/run/run_fixture.h"

namespace rb::game::test {
namespace {

class DamageTest : public RunFixture {
protected:
    // The ad controller lives outside the gameplay scene, for the whole process.
    DamageTest() { ads = &engine().createObject("Ads").addComponent<VorpexAdController>(); }

    // What the traffic car does on a hit without nitro at speed 25 or more in a counted run.
    void countedHit() {
        // The crash reaction comes before the heart is taken. They are separate calls, so tests of
        // the crash alone leave out HealthSystem and lose no heart.
        car->isHitWithAI = true;
        gm->LevelFailedCallBack();
        gm->HealthSystem();
    }
    // Keeps the order of PlayerHealthHeart. Hearts go out from the back, so two left read as true,
    // true, false.
    std::vector<bool> hearts() const {
        std::vector<bool> shown;
        for (auto& h : gm->PlayerHealthHeart) shown.push_back(on(h));
        return shown;
    }
    // Needs both the flag and the panel, so a run that is over without showing its fail panel does
    // not count as failed.
    bool failed() const { return gm->isGameOver && on(gm->lvlFailPanel); }
    float countdown() const { return gm->revive_filler->fillAmount(); }

    VorpexAdController* ads = nullptr;
};

class HeartsByType : public DamageTest, public ::testing::WithParamInterface<Splash::Gametype> {};

TEST_P(HeartsByType, TwoHitsLeaveOneHeartAndTheThirdOpensTheReviveOffer) {
    startDriving(GetParam());
    // Well below the 250 limit, so the hits cost hearts and do not end the run by themselves.
    car->speed = 60.f;

    countedHit();
    EXPECT_EQ(gm->playerhealthcount, 2);
    EXPECT_EQ(hearts(), (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(on(gm->HitImage));
    seconds(0.55);
    EXPECT_FALSE(on(gm->HitImage));

    countedHit();
    EXPECT_EQ(hearts(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(on(gm->ReviveReward_Panel));
    seconds(0.6);

    sounds->EngineSource->clearRecords();
    countedHit();
    EXPECT_EQ(gm->playerhealthcount, 0);
    EXPECT_EQ(hearts(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(on(gm->ReviveReward_Panel));
    EXPECT_TRUE(gm->isplayerrevive);
    // The clock is slowed to a ten-thousandth, not stopped: 4 real seconds move the game on by
    // 0.0004 s.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_FLOAT_EQ(countdown(), 0.f);
    EXPECT_TRUE(sounds->EngineSource->isPaused());
    EXPECT_FALSE(failed());
}

INSTANTIATE_TEST_SUITE_P(CountedRuns, HeartsByType,
                         ::testing::Values(Splash::Gametype::infinite, Splash::Gametype::Challenge),
                         [](const auto& info) {
                             return std::string(info.param == Splash::Gametype::infinite ? "Endless"
                                                                                        : "Challenge");
                         });

TEST_F(DamageTest, TheReviveCountdownRunsOnRealTimeWhileTheRunStandsStillAndFailsItAfter8s) {
    startDriving(Gametype::infinite);
    car->speed = 100.f;
    // Skips the first two hits; the next counted hit takes the count from 1 to 0 and opens the
    // offer.
    gm->playerhealthcount = 1;
    countedHit();
    ASSERT_TRUE(gm->isplayerrevive);

    const float scoreAtOffer = gm->score;
    seconds(4);
    // The fill is the elapsed share of the 8 s countdown: 4 / 8 = 0.5.
    EXPECT_NEAR(countdown(), 0.5f, 0.01f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    // Everything on the game clock waits: the hit flash is still up after 4 s.
    EXPECT_TRUE(on(gm->HitImage));
    // The slowed clock still creeps forward, hence a tolerance instead of equality.
    EXPECT_NEAR(gm->score, scoreAtOffer, 0.01f);

    // 4 + 3.9 = 7.9 s is just short of the end, and the next 0.2 s step reaches 8.1 s.
    seconds(3.9);
    EXPECT_FALSE(failed());
    EXPECT_TRUE(gm->isplayerrevive);
    seconds(0.2);
    EXPECT_TRUE(failed());
    EXPECT_FALSE(gm->isplayerrevive);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FLOAT_EQ(countdown(), 1.f);
}

TEST_F(DamageTest, DecliningTheReviveFailsTheRunAtOnceAndStopsTheCountdown) {
    startDriving(Gametype::Challenge);
    gm->playerhealthcount = 1;
    countedHit();
    seconds(2);
    const float shown = countdown();
    // Two of 8 s should give about 0.25. The bound proves the fill was moving, so that its
    // standing still later means something.
    ASSERT_GT(shown, 0.2f);

    gm->CancelAdForRevive();
    EXPECT_TRUE(failed());
    EXPECT_FALSE(gm->isplayerrevive);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(sounds->audioSource->mute());

    // The countdown is over: its fill stays and its end does not fail the run a second time.
    gm->lvlFailPanel->setActive(false);
    // 2 + 7 = 9 s lies past the countdown's end. The panel was hidden by hand, so a second failure
    // would show it again.
    seconds(7);
    EXPECT_FLOAT_EQ(countdown(), shown);
    EXPECT_FALSE(on(gm->lvlFailPanel));
}

TEST_F(DamageTest, WatchingTheReviveVideoWithoutAnAdLeavesTheOfferOpenUntilDeclined) {
    startDriving(Gametype::infinite);
    // The request goes through the registered instance, so the Option check below needs it to be
    // this fixture's controller.
    ASSERT_EQ(VorpexAdController::Instance.get(), ads);
    gm->playerhealthcount = 1;
    countedHit();
    seconds(1);
    const float shown = countdown();

    gm->WatchAdToRevive();
    EXPECT_EQ(ads->Option, 8);
    EXPECT_EQ(log_->count("The reward ad has not been loaded."), 1);
    // Asking for the video clears this flag and halts the countdown even though no video is ready.
    // The panel and the slowed clock stay until the player declines.
    EXPECT_FALSE(gm->isplayerrevive);

    seconds(9);  // well past the countdown's end
    EXPECT_TRUE(on(gm->ReviveReward_Panel));
    EXPECT_FLOAT_EQ(countdown(), shown);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    EXPECT_FALSE(failed());

    gm->CancelAdForRevive();
    EXPECT_TRUE(failed());
}

TEST_F(DamageTest, AfterARevivedLastHeartTheNextCountedHitFailsTheRun) {
    startDriving(Gametype::infinite);
    gm->playerhealthcount = 1;
    countedHit();
    // What the granted revive and the resume countdown leave behind.
    gm->WatchAdToRevive();
    gm->ReviveReward_Panel->setActive(false);
    Time::setTimeScale(1.f);
    seconds(2);
    // Muted by hand so that the unmuting done by the failure can be seen.
    sounds->audioSource->setMute(true);

    // The count is still 0 from the last heart. This hit takes it to -1, and below zero the run
    // fails without a second offer.
    gm->HealthSystem();
    EXPECT_EQ(gm->playerhealthcount, -1);
    EXPECT_TRUE(failed());
    EXPECT_FALSE(on(gm->ReviveReward_Panel));
    EXPECT_FALSE(sounds->audioSource->mute());
}

struct CrashCase {
    Splash::Gametype type;
    float speed;
    bool fails;
};

class CrashBySpeed : public DamageTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashBySpeed, AHitAbove250EndsEveryRunButAFreeOne) {
    const CrashCase c = GetParam();
    startDriving(c.type);
    car->speed = c.speed;
    car->isHitWithAI = true;
    // Drops sounds played while the run was starting, so the count below covers this hit alone.
    sounds->audioSource->clearRecords();

    gm->LevelFailedCallBack();
    ASSERT_EQ(sounds->audioSource->oneShots().size(), 1u);
    EXPECT_EQ(sounds->audioSource->oneShots()[0].clip, sounds->crashSound);
    EXPECT_TRUE(sounds->EngineSource->mute());
    EXPECT_EQ(failed(), c.fails);
    EXPECT_EQ(gm->isOnetimeClick, c.fails);
    // A hit that does not end the run blinks the car body.
    EXPECT_EQ(on(gm->carbody), c.fails);
}

// The limit itself does not end a run: 250 passes and 251 fails. Free mode is tried above the
// limit, where the other types fail.
INSTANTIATE_TEST_SUITE_P(
    Hits, CrashBySpeed,
    ::testing::Values(CrashCase{Splash::Gametype::Mission, 251.f, true},
                      CrashCase{Splash::Gametype::Challenge, 251.f, true},
                      CrashCase{Splash::Gametype::infinite, 251.f, true},
                      CrashCase{Splash::Gametype::freeMode, 251.f, false},
                      CrashCase{Splash::Gametype::Mission, 250.f, false},
                      CrashCase{Splash::Gametype::infinite, 250.f, false}),
    [](const auto& info) {
        std::string name;
        switch (info.param.type) {
            case Splash::Gametype::Mission: name = "Mission"; break;
            case Splash::Gametype::Challenge: name = "Challenge"; break;
            case Splash::Gametype::infinite: name = "Endless"; break;
            case Splash::Gametype::freeMode: name = "Free"; break;
        }
        // Test names must be unique and cannot hold a decimal point, so the speed is cut to a
        // whole number, as in MissionAt251.
        return name + "At" + std::to_string(static_cast<int>(info.param.speed));
    });

TEST_F(DamageTest, TheHitBlinkSwitchesTheBodyOnTheGameClockAndClearsTheHitAtTheEnd) {
    startDriving(Gametype::freeMode);
    car->speed = 100.f;
    car->isHitWithAI = true;
    gm->LevelFailedCallBack();

    // Hidden 0-0.3, shown 0.3-0.6, hidden 0.6-0.9, shown from 0.9; the hit ends at 1.4 s.
    const struct {
        double at;
        bool body;
        bool hit;
    } steps[] = {{0.15, false, true}, {0.45, true, true}, {0.75, false, true},
                 {1.05, true, true},  {1.35, true, true}, {1.45, true, false}};
    // The table holds times since the hit while seconds() takes a step, so the second row advances
    // 0.45 - 0.15 = 0.3 s. The first three samples fall mid-phase, away from the switching
    // moments, and the last two lie on either side of the end at 1.4 s.
    double now = 0;
    for (const auto& s : steps) {
        seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(on(gm->carbody), s.body) << "at " << s.at << " s";
        EXPECT_EQ(car->isHitWithAI, s.hit) << "at " << s.at << " s";
    }
}

TEST_F(DamageTest, ASecondHitRestartsTheBlinkInsteadOfRunningTwo) {
    startDriving(Gametype::infinite);
    car->speed = 100.f;
    car->isHitWithAI = true;
    gm->LevelFailedCallBack();
    seconds(0.45);
    ASSERT_TRUE(on(gm->carbody));
    gm->LevelFailedCallBack();
    // The body was visible at 0.45 s. Hiding it at once shows that the second hit began a new
    // blink from its first phase.
    EXPECT_FALSE(on(gm->carbody));

    // The first blink would hide the body from 0.6 to 0.9 s and clear the hit at 1.4 s.
    seconds(0.35);  // 0.8 s
    // This is 0.35 s into the second blink, its first visible phase, while the first blink would
    // be hiding the body.
    EXPECT_TRUE(on(gm->carbody));
    seconds(0.65);  // 1.45 s
    EXPECT_TRUE(car->isHitWithAI);
    seconds(0.45);  // 1.9 s, the second blink's end
    EXPECT_FALSE(car->isHitWithAI);
    EXPECT_TRUE(on(gm->carbody));
}

TEST_F(DamageTest, NoBlinkRunsFromTheCockpit) {
    // Index 2 starts the run in the dashboard view. It has to be stored before the start, and the
    // wrapped counter of 0 confirms that the view was taken.
    prefs().setInt("cameraCounter", 2);
    startDriving(Gametype::infinite);
    ASSERT_EQ(gm->cameraCounter, 0);
    car->speed = 100.f;
    car->isHitWithAI = true;
    gm->LevelFailedCallBack();
    // Longer than a whole blink of 1.4 s, so one that had started would have cleared the hit by
    // now.
    seconds(2);
    EXPECT_TRUE(on(gm->carbody));
    EXPECT_TRUE(car->isHitWithAI);  // only a blink clears it
    EXPECT_FALSE(failed());
}

}  // namespace
}  // namespace rb::game::test
