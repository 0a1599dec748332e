// The level-complete and level-fail panels: the progress a completed or skipped level unlocks,
// the buttons' scene changes and the "Mode" the menu reopens in; and the XP check.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/profile/my_global_values.h"
#include "game/run/level_up.h"
#include "game/run/results_fixture.h"
#include "platform/adnet/test_ad_network.h"

namespace rb::game::test {
namespace {

// Plays runs to their end and presses the buttons of the two result panels, then checks what was
// unlocked, which scene loads and after how long. Most cases follow one order: store the starting
// progress, end a run, open a panel, press, compare, then let time pass for the load. The panels
// are wired anew with every gameplay scene, so the script pointers must be read after endRun.
// Loads are bracketed in time by one check just before the expected moment and one just after. The
// last test is separate and covers the experience check without a run.
class ResultScreensTest : public ResultsFixture {
protected:

    // The chosen mission lives in the selection object, while the other two values go through
    // GameStats into the preferences that expectProgress reads back.
    void progress(int mission, int lock, int level) {
        missionSelection.CurrentMission = mission;
        GameStats::ChallengeLevelLock(lock);
        GameStats::CurrentLevel(level);
    }
    // Reads the two preferences by their raw keys, so a changed key name fails here as well as a
    // wrong value.
    void expectProgress(int mission, int lock, int level) {
        EXPECT_EQ(missionSelection.CurrentMission, mission);
        EXPECT_EQ(prefs().getInt("ChallengeLevelLock"), lock);
        EXPECT_EQ(prefs().getInt("currentLevel"), level);
    }
    // True when the gameplay scene is built again within `s` seconds.
    bool reloadsWithin(double s) {
        // Counting builds catches a reload of the same scene, which a scene name could not show.
        // The call itself spends the `s` seconds, so consecutive calls add up.
        const int before = builds;
        seconds(s);
        return builds != before;
    }
};

// Progress before the press and, with the suffix 2, after it. Missions are zero-based indexes into
// the mission table; `lock` is "ChallengeLevelLock" and `level` is "currentLevel".
struct MissionCase {
    const char* name;
    int mission, lock, level;
    int mission2, lock2, level2;
};

TEST_F(ResultScreensTest, NextUnlocksOnlyAfterTheFrontierMissionAndPlaysTheAdvancedChoice) {
    // With 22 missions the last index is 21, so 20 is the last one that can advance. Replaying
    // mission 3 while the lock stands at 5 changes nothing, and the next run is mission 3 again.
    const MissionCase cases[] = {
        {"first mission", 0, 0, 0, 1, 1, 1},
        {"frontier mission 5", 5, 5, 5, 6, 6, 6},
        {"last advancing mission", 20, 20, 20, 21, 21, 21},
        {"mission 21 is replayed", 21, 21, 21, 21, 21, 21},
        {"replayed earlier mission", 3, 5, 5, 3, 5, 5},
    };
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        progress(c.mission, c.lock, c.level);
        endRun(Gametype::Mission, 1.f, 0, 0);
        openComplete();
        // A stopped clock makes the check after the press meaningful: a scale already at 1 would
        // pass even if the button never set it.
        Time::setTimeScale(0.f);
        completeScript->NextBtnClick();
        EXPECT_EQ(Time::timeScale(), 1.f);
        expectProgress(c.mission2, c.lock2, c.level2);
        // No build in the first 1.4 s and one by 1.6 s places the load of NEXT at about 1.5 s
        // after the press.
        EXPECT_FALSE(reloadsWithin(1.4));
        EXPECT_TRUE(reloadsWithin(0.2));
        EXPECT_EQ(gm->levelReward, missions.MissionObjects.at(c.mission2).levelReward);
    }
}

// The catalogue may hold more missions than the 22 the game was laid out for: every one of them
// must be reachable, and only the last is played again.
TEST_F(ResultScreensTest, ALongerMissionTableOpensEveryMissionUpToItsLast) {
    // Both tables gain the same new entries, up to 24 missions with indexes 0 to 23, so the
    // mission that repeats is now 23 and no longer 21.
    for (int i = static_cast<int>(missions.MissionObjects.size()); i < 24; ++i) {
        missions.MissionObjects.push_back({100 * i, "Reach the finish", "M", 2500.f, 60.f, 0.f, false});
        missionSelection.MissionObjects.push_back({100 * i, "Reach the finish", "M", i + 1});
    }
    const MissionCase cases[] = {
        {"mission 21 opens 22", 21, 21, 21, 22, 22, 22},
        {"mission 22 opens the last", 22, 22, 22, 23, 23, 23},
        {"the last is replayed", 23, 23, 23, 23, 23, 23},
    };
    // One table serves both ways because every row starts at the frontier, where finishing and
    // skipping advance alike. They differ only for earlier missions.
    for (const bool skip : {false, true}) {
        for (const MissionCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (skip ? ", skipped" : ", finished"));
            progress(c.mission, c.lock, c.level);
            endRun(Gametype::Mission, 1.f, 0, 0);
            if (skip) {
                openFail();
                failScript->SkipRewardGotIt();
            } else {
                openComplete();
                completeScript->NextBtnClick();
            }
            expectProgress(c.mission2, c.lock2, c.level2);
            // Outlasts the delayed load of NEXT, so that it cannot fall into the run of the
            // following case.
            seconds(1.6);
        }
    }
}

TEST_F(ResultScreensTest, FinishingAChallengeCourseStoresItAndMovesToTheNextUpTo2) {
    // `chalng` becomes the finished course plus one whatever was stored, so course 0 turns a
    // stored 3 into 1. The chosen course moves up by one too but stops at 2, so course 2 stores 3
    // and is played again.
    struct Case {
        int course, stored, chalng, next;
    } cases[] = {
        {0, 0, 1, 1},
        {1, 1, 2, 2},
        {2, 2, 3, 2},
        {0, 3, 1, 1},  // replaying course 1 after all three lowers "chalng"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        prefs().setInt("chalng", c.stored);
        challengeSelection.CurrentChallenge = c.course;
        progress(4, 4, 4);
        endRun(Gametype::Challenge, 1.f, 0, 0);
        openComplete();
        completeScript->NextBtnClick();
        EXPECT_EQ(prefs().getInt("chalng"), c.chalng);
        EXPECT_EQ(challengeSelection.CurrentChallenge, c.next);
        expectProgress(4, 4, 4);  // missions stay as they were
        // The reward below belongs to the new run, so the test stops here if no scene was built.
        ASSERT_TRUE(reloadsWithin(1.6));
        EXPECT_EQ(gm->challengeReward, challenges.ChallengeMode.at(c.next).Reward);
    }
}

TEST_F(ResultScreensTest, EndlessAndFreeRunsUnlockNothing) {
    for (Gametype type : {Gametype::infinite, Gametype::freeMode}) {
        // Values that would move if the run were taken for another type: a finished mission would
        // raise 5 to 6, and a finished course 1 would select course 2.
        prefs().setInt("chalng", 2);
        challengeSelection.CurrentChallenge = 1;
        progress(5, 5, 5);
        endRun(type, 1.f, 0, 0);
        openComplete();
        completeScript->NextBtnClick();
        expectProgress(5, 5, 5);
        EXPECT_EQ(prefs().getInt("chalng"), 2);
        EXPECT_EQ(challengeSelection.CurrentChallenge, 1);
        seconds(1.6);
    }
}

TEST_F(ResultScreensTest, AFailedUnlockIsLoggedAndTheNextRunStillLoads) {
    progress(5, 5, 5);
    endRun(Gametype::Mission, 1.f, 0, 0);
    openComplete();
    // Cleared only once the panel is open, so it is the unlock at the press that fails. The load
    // must be scheduled all the same, or the player would be left on the panel.
    gm->missionSelection = nullptr;
    completeScript->NextBtnClick();
    EXPECT_TRUE(log_->contains("missionSelection is not set"));
    expectProgress(5, 5, 5);
    EXPECT_TRUE(reloadsWithin(1.6));
}

TEST_F(ResultScreensTest, RestartOnTheCompletePanelReplaysWithoutUnlocking) {
    progress(5, 5, 5);
    endRun(Gametype::Mission, 1.f, 0, 0);
    openComplete();
    Time::setTimeScale(0.f);
    completeScript->ReStartCallBack();
    EXPECT_EQ(Time::timeScale(), 1.f);
    // A restart loads between 0.25 s and 0.35 s after the press, well before NEXT would.
    EXPECT_FALSE(reloadsWithin(0.25));
    EXPECT_TRUE(reloadsWithin(0.1));
    expectProgress(5, 5, 5);
    EXPECT_EQ(gm->levelReward, missions.MissionObjects.at(5).levelReward);
}

// Shared by the HOME tests of both panels. Their tables differ in the endless row: the complete
// panel leaves "Mode" alone, the fail panel stores "Endless".
struct HomeCase {
    Splash::Gametype type;
    const char* mode;  // "Mode" afterwards; "keep" when the run type leaves it
};

TEST_F(ResultScreensTest, HomeOnTheCompletePanelUnlocksStoresTheModeAndOpensTheMenu) {
    const HomeCase cases[] = {
        {Gametype::Mission, "Mission"},
        {Gametype::Challenge, "Challange"},
        {Gametype::infinite, "keep"},
        {Gametype::freeMode, "keep"},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // A marker written anew for each row, since the previous row may have stored its own mode;
        // reading it back proves the key was not touched.
        prefs().setString("Mode", "keep");
        progress(5, 5, 5);
        challengeSelection.CurrentChallenge = 0;
        prefs().setInt("chalng", 0);
        endRun(c.type, 1.f, 0, 0);
        openComplete();
        Time::setTimeScale(0.f);
        completeScript->GotoHomeCallBack();
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(prefs().getString("Mode"), c.mode);
        // Home unlocks as Next does.
        const int advanced = c.type == Gametype::Mission ? 6 : 5;
        expectProgress(advanced, advanced, advanced);
        EXPECT_EQ(prefs().getInt("chalng"), c.type == Gametype::Challenge ? 1 : 0);
        // HOME on this panel opens the menu about 0.5 s after the press.
        seconds(0.45);
        EXPECT_FALSE(inMenu());
        seconds(0.1);
        EXPECT_TRUE(inMenu());
    }
}

// The panel takes presses until the next scene is there: a second press, or a change of mind
// between NEXT and HOME, must not open a level the player never finished.
TEST_F(ResultScreensTest, ASecondPressOnTheCompletePanelUnlocksNothingMore) {
    using Press = std::function<void(MissionCompleteScript&)>;
    const Press next = [](MissionCompleteScript& m) { m.NextBtnClick(); };
    const Press home = [](MissionCompleteScript& m) { m.GotoHomeCallBack(); };
    const struct {
        const char* name;
        Press first, second;
    } pairs[] = {{"next twice", next, next}, {"next then home", next, home}, {"home then next", home, next},
                 {"home twice", home, home}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        progress(5, 5, 5);
        endRun(Gametype::Mission, 1.f, 0, 0);
        openComplete();
        p.first(*completeScript);
        // Three frames are far shorter than the delay of either button, so the second press still
        // reaches the same panel.
        frames(3);
        p.second(*completeScript);
        // The run starts at the frontier on purpose: after the first press mission 6 is the new
        // frontier, and a second unlock would give 7.
        expectProgress(6, 6, 6);
        seconds(1.6);

        // The same pair on a challenge course, where a second unlock would move both values on to
        // 2.
        prefs().setInt("chalng", 0);
        challengeSelection.CurrentChallenge = 0;
        endRun(Gametype::Challenge, 1.f, 0, 0);
        openComplete();
        p.first(*completeScript);
        frames(3);
        p.second(*completeScript);
        EXPECT_EQ(prefs().getInt("chalng"), 1);
        EXPECT_EQ(challengeSelection.CurrentChallenge, 1);
        seconds(1.6);
    }
}

TEST_F(ResultScreensTest, TheFailPanelOffersTheSkipExceptInEndlessRuns) {
    for (Gametype type : {Gametype::Mission, Gametype::Challenge, Gametype::freeMode, Gametype::infinite}) {
        SCOPED_TRACE(static_cast<int>(type));
        endRun(type, 1.f, 0, 0);
        // From the second pass on, this also shows that the script of the previous run's scene is
        // no longer reachable through `instance`.
        EXPECT_FALSE(LevelFailScript::instance);
        openFail();
        EXPECT_EQ(LevelFailScript::instance.get(), failScript);
        // The fixture wires the button switched off, so finding it on means that opening the panel
        // showed it.
        EXPECT_EQ(on(rewardBtn), type != Gametype::infinite);
    }
}

TEST_F(ResultScreensTest, HomeOnTheFailPanelStoresTheModeOfTheRunAndOpensTheMenu) {
    const HomeCase cases[] = {
        {Gametype::Mission, "Mission"},
        {Gametype::Challenge, "Challange"},
        {Gametype::infinite, "Endless"},
        {Gametype::freeMode, "keep"},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.mode);
        prefs().setString("Mode", "keep");
        progress(5, 5, 5);
        endRun(c.type, 1.f, 0, 0);
        openFail();
        Time::setTimeScale(0.f);
        failScript->GotoHomeCallBack();
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(prefs().getString("Mode"), c.mode);
        expectProgress(5, 5, 5);  // a failed run unlocks nothing
        // The menu opens about 1.5 s after the press, a second later than from the complete panel.
        seconds(1.45);
        EXPECT_FALSE(inMenu());
        seconds(0.1);
        EXPECT_TRUE(inMenu());
    }
}

TEST_F(ResultScreensTest, RestartOnTheFailPanelReplaysAtOnce) {
    progress(5, 5, 5);
    endRun(Gametype::Mission, 1.f, 0, 0);
    openFail();
    Time::setTimeScale(0.f);
    failScript->ReStartCallBack();
    EXPECT_EQ(Time::timeScale(), 1.f);
    // This restart has no delay like the one on the complete panel; three frames are enough for
    // the rebuild.
    EXPECT_TRUE(reloadsWithin(3 * kDt));
    expectProgress(5, 5, 5);
}

TEST_F(ResultScreensTest, TheSkipVideoAsksForCode2AndItsRewardShowsTheConfirmation) {
    endRun(Gametype::Mission, 1.f, 0, 0);
    openFail();
    failScript->RewardVideoSkiplevelClick();
    EXPECT_EQ(MyGlobalValues::rewardType, "SkipLevel");
    // The code tells the controller which reward to grant when the video ends: 2 leads to
    // AfterReward here, 1 to the doubling of the coins.
    EXPECT_EQ(ads->Option, 2);
    EXPECT_EQ(rewardedRequests(), 1);
    EXPECT_FALSE(on(skipRewardPanel));  // not granted yet: the panel stays as it was

    Time::setTimeScale(0.f);
    LevelFailScript::instance->AfterReward();  // what the ad controller does for code 2
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_TRUE(on(skipRewardPanel));
}

TEST_F(ResultScreensTest, ConfirmingASkippedMissionAdvancesItAndPlaysTheNextAtOnce) {
    // Each of the three values rises by one on its own: skipping mission 3 with the lock at 5
    // gives 4, 6 and 6. At 21, the last index, none of them moves.
    const MissionCase cases[] = {
        {"frontier mission 5", 5, 5, 5, 6, 6, 6},
        // Unlike finishing, a skip advances from any mission up to 20.
        {"earlier mission", 3, 5, 5, 4, 6, 6},
        {"mission 20", 20, 20, 20, 21, 21, 21},
        {"mission 21 stays", 21, 21, 21, 21, 21, 21},
    };
    for (const MissionCase& c : cases) {
        SCOPED_TRACE(c.name);
        progress(c.mission, c.lock, c.level);
        endRun(Gametype::Mission, 1.f, 0, 0);
        openFail();
        failScript->SkipRewardGotIt();
        expectProgress(c.mission2, c.lock2, c.level2);
        ASSERT_TRUE(reloadsWithin(2 * kDt));
        EXPECT_EQ(gm->levelReward, missions.MissionObjects.at(c.mission2).levelReward);
    }
}

TEST_F(ResultScreensTest, ConfirmingASkippedCourseMovesOnWithoutCountingItCompleted) {
    struct Case {
        int course, next;
    } cases[] = {{0, 1}, {1, 2}, {2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.course);
        // Starts from 0 in each row, so a skip counted as a completion would show as a stored
        // course number.
        prefs().setInt("chalng", 0);
        challengeSelection.CurrentChallenge = c.course;
        progress(4, 4, 4);
        endRun(Gametype::Challenge, 1.f, 0, 0);
        openFail();
        failScript->SkipRewardGotIt();
        EXPECT_EQ(challengeSelection.CurrentChallenge, c.next);
        EXPECT_EQ(prefs().getInt("chalng"), 0);
        expectProgress(4, 4, 4);
        ASSERT_TRUE(reloadsWithin(2 * kDt));
        EXPECT_EQ(gm->challengeReward, challenges.ChallengeMode.at(c.next).Reward);
    }
}

class SkipVideoTest : public ResultScreensTest {
protected:
    SkipVideoTest() { VorpexAdController::setNetwork(&net); }
    // The controller holds a pointer to `net`. This body runs before the member is destroyed, so
    // the pointer is cleared while its target still exists.
    ~SkipVideoTest() override { VorpexAdController::setNetwork(nullptr); }

    TestAdNetwork net{{true, 0.5, 1.0, TestAdNetworkConfig::Failure::None, true}};
};

TEST_F(SkipVideoTest, AWatchedSkipVideoLeadsToTheNextCourse) {
    seconds(1.5);  // the controller starts up and loads a video
    ASSERT_TRUE(net.isRewardedReady());
    challengeSelection.CurrentChallenge = 1;
    endRun(Gametype::Challenge, 1.f, 0, 0);
    openFail();
    failScript->RewardVideoSkiplevelClick();
    // Covers the one-second video and its grant. Here the controller itself calls AfterReward,
    // which the test without a network calls by hand.
    seconds(2.0);
    ASSERT_TRUE(on(skipRewardPanel));
    failScript->SkipRewardGotIt();
    ASSERT_TRUE(reloadsWithin(2 * kDt));
    EXPECT_EQ(gm->challengeReward, challenges.ChallengeMode.at(2).Reward);
}

using LevelUpTest = rb::test::GameFixture;

TEST_F(LevelUpTest, EnoughXPRaisesTheLevelOnceAndShowsTheCanvas) {
    GameObject& canvas = engine().createObject("LevelUpCanvas");
    canvas.setActive(false);
    auto& xp = engine().createObject("levelUp").addComponent<levelUp>();
    xp.LevelUpCanvas = &canvas;
    xp.RequiredXP = 100;
    xp.lvl = 3;

    // One point short of the 100 required, the closest value that must not raise the level.
    xp.CurrentXP = 99;
    xp.lvlUp();
    EXPECT_EQ(xp.lvl, 3);
    EXPECT_FALSE(canvas.activeSelf());

    xp.CurrentXP = 130;
    xp.lvlUp();
    EXPECT_EQ(xp.lvl, 4);
    EXPECT_TRUE(canvas.activeSelf());
    EXPECT_EQ(xp.CurrentXP, 30);  // the excess carries over
    // The 30 left over is below the requirement, so another call does nothing. If the 130 had
    // stayed, every call would raise the level again.
    xp.lvlUp();
    EXPECT_EQ(xp.lvl, 4);
}

}  // namespace
}  // namespace rb::game::test
