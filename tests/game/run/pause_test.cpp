// Pausing, resuming, restarting and leaving a run, and the link buttons of the pause panel.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/run/cutscene_time.h"
#include "game/run/pause_pannel_script.h"
#include "game/run/run_fixture.h"
#include "platform/core/time.h"
#include "platform/services/link.h"

namespace rb::game::test {
namespace {

// Drives a run through pause, resume, restart and the way back to the menu. Flags on splash
// remember across runs which game type has had its first pause or first return, while
// ispausead_show belongs to a single run.
class PauseTest : public RunFixture {
protected:
    PauseTest() {
        // Leaving a run loads the scene "UI", which has to exist for that.
        addMenuScene();
        rewire = [this](GameManager& g) {
            // rewire runs for each build of the run, so this count reveals a reload that the scene
            // name, "GamePlay" before and after, cannot show.
            ++builds;
            g.privacyPolicyUrl = "https://roadblaze.example/privacy";
            g.otherGameUrls = {"market://details?id=one", "market://details?id=two",
                               "https://example.com/three"};
            sounds->resumesound = AudioClip::silence("resumesound", 0.3f);
        };
    }

    void startDriving(Gametype type) {
        // This method hides the fixture's own of the same name; without the qualifier it would
        // call itself for ever.
        RunFixture::startDriving(type);
        // Something for the pause to hold.
        sounds->boosterSource->play();
    }
    // A run counts as driving only when it has started, is not paused and its clock is at full
    // speed. Exact comparison works because resuming assigns 1 rather than counting up to it.
    bool driving() const {
        return gm->isGamePlayStart && !gm->isGamePause && Time::timeScale() == 1.f;
    }
    std::string sceneName() { return engine().activeScene().name(); }

    int builds = 0;
};

class FirstPauseByType : public PauseTest,
                         public ::testing::WithParamInterface<Splash::Gametype> {};

// The first pause of a game type waits one second with the run still going, then stops the clock
// completely. Later ones open at once and leave the clock at 0.0001.
TEST_P(FirstPauseByType, OpensAfterASecondWithTheCarDrivingThenAtOnce) {
    startDriving(GetParam());
    gm->AdLoadingPanel->setActive(true);  // a scene may show it while the wait runs
    // The score grows only if the car moves; the speed lets the check after 0.9 s prove that the
    // run really went on.
    car->speed = 100.f;
    const float scoreBefore = gm->score;

    gm->PasueBtnClick();
    seconds(0.9);
    EXPECT_FALSE(on(gm->PausePanel));
    EXPECT_TRUE(driving());
    EXPECT_GT(gm->score, scoreBefore);
    EXPECT_FALSE(gm->ispausead_show);

    // Reaches 1.05 s, just past the one-second wait.
    seconds(0.15);
    EXPECT_TRUE(on(gm->PausePanel));
    EXPECT_FALSE(on(gm->AdLoadingPanel));
    EXPECT_TRUE(gm->isGamePause);
    EXPECT_FALSE(gm->isGamePlayStart);
    EXPECT_TRUE(gm->ispausead_show);
    EXPECT_TRUE(sounds->boosterSource->isPaused());
    EXPECT_EQ(Time::timeScale(), 0.f);

    gm->ResumeBtn();
    EXPECT_TRUE(driving());

    gm->PasueBtnClick();
    EXPECT_TRUE(on(gm->PausePanel));
    EXPECT_TRUE(gm->isGamePause);
    EXPECT_FALSE(gm->isGamePlayStart);
    EXPECT_TRUE(sounds->boosterSource->isPaused());
    // Not zero as after the first pause: the immediate path slows the clock and does not stop it.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0001f);
}

INSTANTIATE_TEST_SUITE_P(EveryGameType, FirstPauseByType,
                         ::testing::Values(Splash::Gametype::Mission, Splash::Gametype::Challenge,
                                           Splash::Gametype::infinite, Splash::Gametype::freeMode),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Splash::Gametype::Mission: return std::string("Mission");
                                 case Splash::Gametype::Challenge: return std::string("Challenge");
                                 case Splash::Gametype::infinite: return std::string("infinite");
                                 // Leaves the switch for the return below it, so the function has
                                 // a value on every path.
                                 case Splash::Gametype::freeMode: break;
                             }
                             return std::string("freeMode");
                         });

TEST_F(PauseTest, FirstPauseWaitCountsRealTimeWhileTheClockIsSlowed) {
    startDriving(Gametype::infinite);
    gm->PasueBtnClick();
    // At this scale 1.05 s of real time is only about 0.0001 s of game time, so a wait on the game
    // clock would not end within the test.
    Time::setTimeScale(0.0001f);  // e.g. the revive offer opened meanwhile
    seconds(1.05);
    EXPECT_TRUE(on(gm->PausePanel));
    // The pause replaces the slowed clock with its own full stop.
    EXPECT_EQ(Time::timeScale(), 0.f);
}

TEST_F(PauseTest, EachGameTypeHasItsOwnFirstPauseForTheLaunch) {
    startDriving(Gametype::Mission);
    gm->PasueBtnClick();
    seconds(1.05);
    ASSERT_TRUE(on(gm->PausePanel));

    // A challenge after the mission takes the long path again.
    splash->gametype = Gametype::Challenge;
    // The new run gets a new manager, but splash keeps its flags, so only the game type decides
    // whether the wait comes again.
    nextRun();
    closeBriefing();
    gm->PasueBtnClick();
    EXPECT_FALSE(on(gm->PausePanel));
    seconds(1.05);
    EXPECT_TRUE(on(gm->PausePanel));

    // The next mission of the launch pauses at once; the new run has had no first-pause wait.
    splash->gametype = Gametype::Mission;
    nextRun();
    closeBriefing();
    // CareerPause is already set from the first mission, yet this flag is still false, because it
    // is set by a wait in this very run.
    EXPECT_FALSE(gm->ispausead_show);
    gm->PasueBtnClick();
    EXPECT_TRUE(on(gm->PausePanel));
    EXPECT_TRUE(splash->CareerPause);
    EXPECT_TRUE(splash->ChallengePause);
    // Neither of these types was paused, so their first pause is still to come.
    EXPECT_FALSE(splash->EndlessPause);
    EXPECT_FALSE(splash->FreePause);
}

class ResumeByScheme : public PauseTest, public ::testing::WithParamInterface<int> {};

TEST_P(ResumeByScheme, ShowsExactlyTheStoredSchemesControls) {
    const int scheme = GetParam();
    GameStats::ControlSelection(scheme);
    // Marks the first pause as done, so the panel opens at once and the test needs no wait.
    splash->EndlessPause = true;
    startDriving(Gametype::infinite);
    gm->PasueBtnClick();
    ASSERT_TRUE(gm->isGamePause);
    // All three are switched on first: resuming has to hide the two that do not belong to the
    // scheme, not just show the right one.
    for (auto* panel : {&gm->autoRaceControl, &gm->ManualControl, &gm->tiltContrlBtn})
        (*panel)->setActive(true);
    // The hit image, the countdown and the mute are also set by hand, so that finding them cleared
    // below is the work of the resume.
    gm->HitImage->setActive(true);
    gm->ResumeCounter->setActive(true);
    gm->EngineSource->setMute(true);
    sounds->audioSource->clearRecords();

    gm->ResumeBtn();
    // Compares the three panels in one go; for scheme 1 the list must be off, on, off.
    EXPECT_EQ((std::vector<bool>{on(gm->autoRaceControl), on(gm->ManualControl),
                                 on(gm->tiltContrlBtn)}),
              (std::vector<bool>{scheme == 0, scheme == 1, scheme == 2}));
    EXPECT_FALSE(on(gm->PausePanel));
    EXPECT_TRUE(on(gm->AllgamePlayBtns));
    EXPECT_FALSE(on(gm->HitImage));
    EXPECT_FALSE(on(gm->ResumeCounter));
    EXPECT_FALSE(gm->EngineSource->mute());
    EXPECT_FALSE(sounds->boosterSource->isPaused());
    EXPECT_TRUE(driving());
    ASSERT_EQ(sounds->audioSource->oneShots().size(), 1u);
    EXPECT_EQ(sounds->audioSource->oneShots()[0].clip, sounds->resumesound);
}

INSTANTIATE_TEST_SUITE_P(Schemes, ResumeByScheme, ::testing::Values(0, 1, 2));

// The run goes on during the first pause's wait; what stops it meanwhile holds it instead, and a
// pause panel opened under that would be left up over the run once it goes on again.
TEST_F(PauseTest, AFirstPauseWaitOvertakenByTheReviveOfferOrTheEndOpensNoPanel) {
    // The three cases use different game types on purpose. The first-pause flags are kept per
    // type, so each case still gets the one-second wait that it is meant to interrupt.
    struct Case {
        const char* name;
        Gametype type;
        std::function<void(GameManager&)> stop;
        float timeScale;  // what the stop leaves
    } cases[] = {
        {"revive offer", Gametype::infinite, [](GameManager& g) { g.playerhealthcount = 1; g.HealthSystem(); }, 0.0001f},
        {"finish banner", Gametype::Challenge, [](GameManager& g) { g.LevelCompleteCallBack(); }, 1.f},
        {"failed run", Gametype::Mission, [](GameManager& g) { g.ConfirmFailed(); }, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startDriving(c.type);
        gm->PasueBtnClick();
        // Switched on to show that the overtaken wait still takes this panel down, even though it
        // opens no pause.
        gm->AdLoadingPanel->setActive(true);
        seconds(0.5);
        c.stop(*gm);
        // The stop comes at 0.5 s and this reaches 1.1 s, so the wait has run out under it.
        seconds(0.6);
        EXPECT_FALSE(on(gm->PausePanel));
        EXPECT_FALSE(on(gm->AdLoadingPanel));
        EXPECT_FALSE(gm->isGamePause);
        // A pause opened by mistake would have set the clock to 0; each case expects the value its
        // own stop left.
        EXPECT_FLOAT_EQ(Time::timeScale(), c.timeScale);
    }
}

TEST_F(PauseTest, CountdownEndAfterAReviveDrivesOn) {
    startDriving(Gametype::infinite);
    CutsceneTime& countdown = gm->ResumeCounter->addComponent<CutsceneTime>();
    // These lines set up by hand the state during a revive: run halted, countdown visible, clock
    // almost still.
    gm->isGamePlayStart = false;
    gm->ResumeCounter->setActive(true);
    Time::setTimeScale(0.0001f);

    // The countdown's animation calls it by name at its end.
    ASSERT_TRUE(countdown.callMethod("ResumeTime"));
    EXPECT_TRUE(driving());
    EXPECT_FALSE(on(gm->ResumeCounter));
    EXPECT_TRUE(on(gm->AllgamePlayBtns));
}

TEST_F(PauseTest, CountdownEndWithoutARunOnlyRestoresTheClock) {
    // Sits on its own object and no run is started, so the countdown has to cope without a manager
    // to resume.
    CutsceneTime& countdown = engine().createObject("Countdown").addComponent<CutsceneTime>();
    Time::setTimeScale(0.0001f);
    countdown.ResumeTime();
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(PauseTest, RestartReloadsTheRunAfterOneSecondOfGameTime) {
    splash->EndlessPause = true;
    startDriving(Gametype::infinite);
    gm->PasueBtnClick();
    ASSERT_FLOAT_EQ(Time::timeScale(), 0.0001f);
    const int before = builds;

    // The restart has to bring the clock back to 1 before its wait: at 0.0001 one second of game
    // time would take 10000 real seconds.
    gm->ReStartCallBack();
    EXPECT_EQ(Time::timeScale(), 1.f);
    // Brackets the second: nothing is rebuilt at 0.9 s, and exactly one build is added by 1.1 s.
    seconds(0.9);
    EXPECT_EQ(builds, before);
    seconds(0.2);
    EXPECT_EQ(builds, before + 1);
    EXPECT_EQ(sceneName(), "GamePlay");
    EXPECT_FALSE(gm->isGamePause);
}

TEST_F(PauseTest, FirstReturnFromEndlessShowsTheAdLoadingPanelTheSecondGoesAtOnce) {
    startDriving(Gametype::infinite);
    // Leaving must work from a slowed clock, so the test sets one and expects it back at 1.
    Time::setTimeScale(0.0001f);
    gm->MainMenuClick();
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(on(gm->AdLoadingPanel));
    EXPECT_TRUE(splash->EndlessHome);
    // The panel delays the menu: the run is still there at 1.4 s and gone at 1.6 s.
    seconds(1.4);
    EXPECT_EQ(sceneName(), "GamePlay");
    seconds(0.2);
    EXPECT_EQ(sceneName(), "UI");

    // Another run of the same launch: EndlessHome is already set, so two frames are enough to
    // reach the menu.
    startDriving(Gametype::infinite);
    gm->MainMenuClick();
    EXPECT_FALSE(on(gm->AdLoadingPanel));
    frames(2);
    EXPECT_EQ(sceneName(), "UI");
}

TEST_F(PauseTest, ReturnAfterTheFirstPauseWaitGoesAtOnceAndKeepsTheFirstReturn) {
    startDriving(Gametype::freeMode);
    gm->PasueBtnClick();
    seconds(1.05);
    // This flag, left by the pause's wait, is what sends the return straight to the menu; the test
    // checks it before relying on it.
    ASSERT_TRUE(gm->ispausead_show);

    gm->MainMenuClick();
    EXPECT_FALSE(on(gm->AdLoadingPanel));
    EXPECT_EQ(Time::timeScale(), 1.f);
    frames(2);
    EXPECT_EQ(sceneName(), "UI");
    // The advertisement came with the pause, so the first return is still to come.
    EXPECT_FALSE(splash->FreeHome);
}

TEST_F(PauseTest, PausePanelNotesTheStoredLevelsEachTimeItOpens) {
    startDriving(Gametype::infinite);
    prefs().setFloat("Music", 0.5f);
    prefs().setFloat("Sound", 0.25f);
    prefs().setFloat("Nos", 1.f);
    // Added while the panel is still closed, so its lines are written as the panel opens.
    gm->PausePanel->addComponent<PausePannelScript>();
    log_.sink().clear();

    gm->PausePanel->setActive(true);
    gm->PausePanel->setActive(false);
    gm->PausePanel->setActive(true);
    std::vector<std::string> lines;
    // The whole log is compared rather than searched, so extra, missing or reordered lines fail
    // too.
    for (const auto& l : log_->lines()) lines.push_back(l.text);
    const std::vector<std::string> once{"Music Slider Value =0.5", "Sound Slider Value =0.25",
                                        "NOS Slider Value =1"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(lines, twice);
}

// The addresses come from rewire. Nothing is really opened in a test, so the logged lines are the
// evidence.
TEST_F(PauseTest, LinkButtonsOpenTheirAddresses) {
    startDriving(Gametype::infinite);
    gm->PrivacyPolicy();
    gm->OtherGame1();
    gm->OtherGame2();
    gm->OtherGame3();
    for (const char* line :
         {"Open link: https://roadblaze.example/privacy", "Open link: market://details?id=one",
          "Open link: market://details?id=two", "Open link: https://example.com/three"})
        EXPECT_TRUE(log_->contains(line)) << line;
}

// The start of the address decides, in upper or lower case, but it is not enough alone: a missing
// host, a single slash or a line break inside the address is refused.
TEST(OpenLink, AcceptsOnlyWebAndStoreAddresses) {
    ScopedLogCapture log;
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases{
        {"https://roadblaze.example/privacy", true},
        {"http://example.com", true},
        {"market://details?id=com.roadblaze.drift", true},
        {"HTTPS://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com", false},
        {"intent://scan/#Intent;end", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"https://", false},
        {"https:/example.com", false},
        {"", false},
        {"https://example.com/\nrm -rf", false},
    };
    // The result and the log have to agree: an accepted address is logged in full, and a refused
    // one leaves no such line.
    for (const auto& c : cases) {
        EXPECT_EQ(openLink(c.url), c.opened) << c.url;
        EXPECT_EQ(log->contains("Open link: " + c.url), c.opened) << c.url;
    }
    // Headless (the default until the app says otherwise) nothing is started.
    EXPECT_TRUE(LinkOpener::headless());
}

}  // namespace
}  // namespace rb::game::test
