// The nitro gauge: filled by pickups, spent by the nitro buttons, drained while the nitro runs.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/run/run_fixture.h"
#include "game/vehicle/pickups_collision.h"

namespace rb::game::test {
namespace {

// Each test builds a run, fills the gauge through pickUp(), presses the nitro with
// gm->BoosterCallBack() and then steps the clock with seconds() to see what the nitro does over
// time.
class BoosterTest : public RunFixture {
protected:
    // istexture is static, so a nitro fired in one test would leave it set for the next; clearing
    // it here makes a later true the work of that test's own nitro.
    BoosterTest() { PickUpsCollision::istexture = false; }

    void startDriving() {
        startRun(Gametype::infinite);
        frames(1);
        // Part of the run's start happens 0.05 s in, so 0.1 s passes before a test touches
        // anything.
        seconds(0.1);
    }
    // The car's booster pickup as the contact code runs it.
    void pickUp() {
        GameManager& g = *gm;
        // Three pickups give 3 x 33.33 = 99.99, which is no longer below 99, so a fourth changes
        // nothing. The same guard refuses pickups while a nitro runs.
        if (g.boosterIncrement < 99.f && !g.isBoosterActive) {
            // The level has its own cap because it can be ahead of the gauge: a press empties
            // boosterIncrement, but the level falls by just one. From level 2 and an empty gauge,
            // two pickups give level 3 and 66.66.
            if (g.boosterNum < 3.f) g.boosterNum += 1.f;
            g.boosterIncrement += 33.33f;
            g.AddBoosterValue();
        }
    }
    void pickUps(int n) {
        for (int i = 0; i < n; ++i) pickUp();
    }
    float gauge(int scheme) const { return gm->boosterfillimage[static_cast<std::size_t>(scheme)]->fillAmount(); }
    // Reads the three buttons as one. all and any are equal only when the buttons agree, so one
    // that differs fails the test at this point without ending it; the result is then false.
    bool pressable() const {
        bool all = true, any = false;
        for (auto& b : gm->fillbtn) {
            all = all && b->interactable;
            any = any || b->interactable;
        }
        EXPECT_EQ(all, any) << "the three nitro buttons disagree";
        return all;
    }
    bool particle() const { return on(gm->boosterParticle[1]); }
};

TEST_F(BoosterTest, ThreePickupsFillEveryGaugeAndAFourthIsIgnored) {
    startDriving();
    EXPECT_FALSE(pressable());

    pickUp();
    // 33.33 of 100 is a fill of 0.3333, and it is there as soon as AddBoosterValue returns, while
    // the buttons are looked at after one more frame.
    EXPECT_NEAR(gauge(0), 0.3333f, 1e-4f);
    EXPECT_FLOAT_EQ(gm->boosterValStore, 33.33f);
    frames(1);
    EXPECT_TRUE(pressable());

    pickUps(2);
    for (int scheme = 0; scheme < 3; ++scheme) EXPECT_NEAR(gauge(scheme), 0.9999f, 1e-4f);
    EXPECT_FLOAT_EQ(gm->boosterNum, 3.f);

    // Refused by the guard in pickUp(): without it the sum would be 133.32 instead of 99.99.
    pickUp();
    EXPECT_NEAR(gm->boosterIncrement, 99.99f, 1e-3f);
    EXPECT_FLOAT_EQ(gm->boosterNum, 3.f);
    EXPECT_NEAR(gauge(2), 0.9999f, 1e-4f);
}

// One row per level. In the rows used, the nitro time is the square of the pickups (1, 4 and 9 s),
// and levelAfter is the pickups less one.
struct NitroCase {
    int pickups;
    double seconds;  // nitro time
    float levelAfter;
};

class NitroByPickups : public BoosterTest, public ::testing::WithParamInterface<NitroCase> {};

TEST_P(NitroByPickups, RunsForItsTimeDrainsTheGaugeAndDropsTheLevelByOne) {
    const NitroCase c = GetParam();
    GameStats::CurrentCar(1);
    startDriving();
    pickUps(c.pickups);
    frames(1);
    ASSERT_TRUE(pressable());
    // Drops the sounds of the start and the pickups, so the single one-shot expected below is the
    // one made by the press.
    sounds->audioSource->clearRecords();

    gm->BoosterCallBack();
    EXPECT_TRUE(gm->isBoosterActive);
    EXPECT_TRUE(particle());
    EXPECT_TRUE(PickUpsCollision::istexture);
    EXPECT_FLOAT_EQ(car->soundMultipler, 0.5f);
    EXPECT_TRUE(sounds->EngineSource->mute());
    // The stored amount is spent at the press itself, while the visible gauge still starts full
    // and drains over the nitro's time.
    EXPECT_NEAR(gm->boosterIncrement, 0.f, 1e-4f);
    ASSERT_EQ(sounds->audioSource->oneShots().size(), 1u);
    EXPECT_EQ(sounds->audioSource->oneShots()[0].clip, sounds->OutClip);

    // Halfway the gauge is half drained.
    const float full = gauge(0);
    seconds(c.seconds / 2);
    // The drain is linear: with three pickups the gauge starts at 0.9999 and has to be near 0.5
    // after 4.5 of the 9 seconds.
    EXPECT_NEAR(gauge(0), full / 2, 0.01f);
    EXPECT_FLOAT_EQ(gauge(1), gauge(0));

    // Stops 0.1 s short of the end, at 8.9 s for three pickups; the 0.2 s further down step over
    // it to 9.1 s. The level is read on both sides because it drops when the nitro ends, not when
    // it is pressed.
    seconds(c.seconds / 2 - 0.1);
    EXPECT_TRUE(gm->isBoosterActive);
    EXPECT_FLOAT_EQ(gm->boosterNum, static_cast<float>(std::min(c.pickups, 3)));

    seconds(0.2);
    EXPECT_FALSE(gm->isBoosterActive);
    EXPECT_FALSE(particle());
    EXPECT_FALSE(sounds->EngineSource->mute());
    // The engine comes back and the nitro's own source goes silent in the same step.
    EXPECT_TRUE(sounds->boosterSource->mute());
    EXPECT_FLOAT_EQ(gm->boosterNum, c.levelAfter);
    EXPECT_NEAR(gauge(0), 0.f, 0.005f);
}

INSTANTIATE_TEST_SUITE_P(Levels, NitroByPickups,
                         ::testing::Values(NitroCase{1, 1.0, 0.f}, NitroCase{2, 4.0, 1.f},
                                           NitroCase{3, 9.0, 2.f}),
                         [](const auto& info) {
                             // Gives the suffixes 1Pickups, 2Pickups and 3Pickups; GoogleTest
                             // accepts no spaces or punctuation there, and each must be unique.
                             return std::to_string(info.param.pickups) + "Pickups";
                         });

TEST_F(BoosterTest, TheNitroSoundStartsAQuarterSecondLaterAtTheNosVolume) {
    prefs().setFloat("Nos", 0.5f);
    startDriving();
    pickUp();
    // Muted by hand first, so that finding it unmuted below proves the nitro did it.
    sounds->boosterSource->setMute(true);
    gm->BoosterCallBack();
    // The two waits bracket the quarter second: nothing at 0.2 s, one sound at 0.3 s.
    seconds(0.2);
    EXPECT_TRUE(sounds->boosterSource->oneShots().empty());
    seconds(0.1);
    ASSERT_EQ(sounds->boosterSource->oneShots().size(), 1u);
    EXPECT_EQ(sounds->boosterSource->oneShots()[0].clip, sounds->Right);
    EXPECT_FALSE(sounds->boosterSource->mute());
    EXPECT_FLOAT_EQ(sounds->boosterSource->volume(), 0.5f);
}

// A traffic hit while the last whoosh still rings pauses the nitro's source; the next nitro is
// still heard, at once, and not only after a pause and resume.
TEST_F(BoosterTest, ANitroAfterATrafficHitIsHeard) {
    startDriving();
    // The length matters. The whoosh starts about 0.25 s after the press and lasts 1.2 s, so it
    // ends near 1.45 s and is still sounding at 1.1 s, when the nitro itself is already over. A
    // shorter clip would leave the traffic hit nothing to pause.
    sounds->Right = AudioClip::silence("Right", 1.2f);
    pickUp();
    gm->BoosterCallBack();  // one pickup: a second of nitro, the whoosh rings on after it
    seconds(1.1);
    ASSERT_FALSE(gm->isBoosterActive);
    gm->LevelFailedCallBack();
    ASSERT_TRUE(sounds->boosterSource->isPaused());
    seconds(2.0);
    pickUp();
    gm->BoosterCallBack();
    seconds(0.3);
    AudioSource& nitro = *sounds->boosterSource;
    ASSERT_EQ(nitro.oneShots().size(), 2u);
    EXPECT_FALSE(nitro.isPaused());
    EXPECT_TRUE(nitro.isPlaying());
    // Two whooshes were started but only one may sound: the one held by the pause must not come
    // back together with the new one.
    EXPECT_EQ(nitro.voicesSounding(), 1u);
    // Now 1.8 s after the second press, beyond the 1.45 s at which its whoosh ends.
    seconds(1.5);
    EXPECT_EQ(nitro.voicesSounding(), 0u) << "the whoosh played out";
}

// Shows that the nitro time depends on both level and gauge. The times in these tests fit 3 s x
// level x gauge: a full gauge at level 3 gives 9 s, and a third of a gauge at level 3 gives 3 s,
// where the same third at level 1 gives 1 s.
TEST_F(BoosterTest, AfterAFullNitroTheNextPickupGivesAThirdOfAGaugeAtTheThirdLevel) {
    startDriving();
    pickUps(3);
    gm->BoosterCallBack();
    seconds(9.1);
    ASSERT_FALSE(gm->isBoosterActive);
    ASSERT_FLOAT_EQ(gm->boosterNum, 2.f);

    pickUp();
    EXPECT_FLOAT_EQ(gm->boosterNum, 3.f);
    EXPECT_NEAR(gauge(0), 0.3333f, 1e-3f);
    gm->BoosterCallBack();
    // Brackets the expected 3 s at 2.9 s and 3.1 s.
    seconds(2.9);
    EXPECT_TRUE(gm->isBoosterActive);
    seconds(0.2);
    EXPECT_FALSE(gm->isBoosterActive);
    EXPECT_FLOAT_EQ(gm->boosterNum, 2.f);
}

TEST_F(BoosterTest, AGaugeOf012IsPressableButStartsNothing) {
    startDriving();
    // Sets the images directly, so boosterNum and boosterIncrement stay as the run start left
    // them. All three are set so that the result does not hang on the stored scheme.
    for (auto& image : gm->boosterfillimage) image->setFillAmount(0.12f);
    frames(1);
    EXPECT_TRUE(pressable());
    gm->BoosterCallBack();
    EXPECT_FALSE(gm->isBoosterActive);
    EXPECT_FALSE(PickUpsCollision::istexture);
    EXPECT_FALSE(on(gm->boosterParticle[0]));
}

TEST_F(BoosterTest, ThePressedNitroAndPickupsDuringItChangeNothing) {
    startDriving();
    pickUps(2);
    gm->BoosterCallBack();
    seconds(1);
    // One of the four seconds has passed, so about a quarter of the gauge is gone. No time passes
    // between this reading and the one after the second press, which is why the two must match
    // exactly.
    const float drained = gauge(0);
    pickUp();
    gm->BoosterCallBack();
    EXPECT_FLOAT_EQ(gm->boosterNum, 2.f);
    EXPECT_NEAR(gm->boosterIncrement, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(gauge(0), drained);
    // The nitro ends at its first time, 4 s after the first press.
    seconds(2.9);
    EXPECT_TRUE(gm->isBoosterActive);
    seconds(0.2);
    EXPECT_FALSE(gm->isBoosterActive);
}

TEST_F(BoosterTest, TheGaugeOfTheChosenSchemeDecidesAndTheDrainStopsWithTheGameClock) {
    GameStats::ControlSelection(2);
    startDriving();
    gm->boosterfillimage[0]->setFillAmount(1.f);  // another scheme's gauge does not count
    frames(1);
    EXPECT_FALSE(pressable());
    gm->BoosterCallBack();
    EXPECT_FALSE(gm->isBoosterActive);

    pickUp();
    // One pickup gives a second of nitro, of which 0.3 s run before the clock stops.
    gm->BoosterCallBack();
    seconds(0.3);
    const float held = gauge(2);
    Time::setTimeScale(0.f);
    // Twice the whole nitro time: a drain that counted real time would have emptied the gauge and
    // ended the nitro by now.
    seconds(2);
    EXPECT_FLOAT_EQ(gauge(2), held);
    EXPECT_TRUE(gm->isBoosterActive);
    EXPECT_TRUE(pressable());
}

// Nitro fired on the way to the finish, or when the mission clock runs out, outlasts the run:
// its end must not bring the engine back under the result panel.
TEST_F(BoosterTest, ANitroEndingAfterTheRunLeavesTheEngineSilent) {
    // The two ways a run can end, each with a game type that opens with a briefing.
    const struct {
        const char* name;
        Gametype type;
        std::function<void(GameManager&)> end;
    } cases[] = {{"failed", Gametype::Mission, [](GameManager& g) { g.ConfirmFailed(); }},
                 {"complete", Gametype::Challenge, [](GameManager& g) { g.LevelCompleteCallBack(); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startRun(c.type);
        frames(1);
        // The briefing holds the clock at zero; until it is closed, no game time passes and the
        // nitro could not run down.
        gm->LvlDesSkipCallback();
        seconds(0.1);
        pickUps(3);
        gm->BoosterCallBack();
        ASSERT_TRUE(gm->isBoosterActive);
        seconds(1);
        c.end(*gm);
        // Three pickups give 9 s of nitro and one has passed, so it ends about 8 s into this wait,
        // with the result panel already up. The mute checked afterwards is therefore what the
        // nitro's end left behind.
        seconds(9);
        EXPECT_FALSE(gm->isBoosterActive);
        EXPECT_TRUE(on(c.type == Gametype::Mission ? gm->lvlFailPanel : gm->lvlCompletePanel));
        EXPECT_TRUE(sounds->EngineSource->mute());
    }
}

// The run ends in the quarter second between a nitro's start and its whoosh: the end's mute holds.
TEST_F(BoosterTest, ANitroStartedJustBeforeTheEndMakesNoWhooshOverIt) {
    startRun(Gametype::Challenge);
    frames(1);
    gm->LvlDesSkipCallback();
    seconds(0.1);
    pickUps(3);
    gm->BoosterCallBack();
    // The whoosh is due 0.25 s after the press. The run ends at 0.1 s, and the next wait reaches
    // 0.4 s, beyond the moment it would have started.
    seconds(0.1);
    gm->LevelCompleteCallBack();
    seconds(0.3);
    EXPECT_TRUE(sounds->boosterSource->mute());
    // Holds in two cases: no whoosh was started at all, or one was started while the source was
    // muted.
    for (const OneShotRecord& r : sounds->boosterSource->oneShots()) EXPECT_TRUE(r.muted);
}

// Only an edited or damaged profile holds another scheme; its run still has a working nitro,
// and no error in every frame.
TEST_F(BoosterTest, AStoredUnknownSchemeReadsTheGaugeTheThreeShare) {
    GameStats::ControlSelection(7);
    startDriving();
    pickUp();
    frames(1);
    EXPECT_TRUE(pressable());
    gm->BoosterCallBack();
    EXPECT_TRUE(gm->isBoosterActive);
    seconds(1.1);
    EXPECT_FALSE(gm->isBoosterActive);
    // Goes through the collected lines one by one, so an error from a single frame fails as well,
    // and its text is shown.
    for (const auto& line : log_->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace rb::game::test
