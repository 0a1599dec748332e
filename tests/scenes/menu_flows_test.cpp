// The menu's flows on the real scene: the return from runs, the level list, leaving the game.
#include <gtest/gtest.h>

#include "game/menus/challenge_handler.h"
#include "game/profile/catalogue.h"
#include "game/run/game_manager.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shine.h"
#include "scenes/menu_fixture.h"

namespace rb::scenes::test {
namespace {

using namespace rb::game;

// Drives the booted menu by button name and reads back what it shows and what it stores. A test
// first writes the prefs that describe a player's past, then calls openMenu(), since the scene
// takes its look from them as it opens. The helpers judge the level list in two ways: selected()
// looks at one entry, shining() counts over the whole list. playAndGoHome() makes the round trip
// through the gameplay scene and leaves the test in a newly loaded menu, so menu() has to be asked
// again afterwards.
class MenuFlowsTest : public MenuFixture {
protected:
    bool selected(int i) {
        MainMenuScript& m = menu();
        const auto k = static_cast<std::size_t>(i);
        // Three signs must agree: the yellow sprite, the running shine and the enlarged button. An
        // entry with only some of them is not selected, so a false result does not tell which sign
        // is missing.
        return m.lvlimage[k]->sprite == m.yellowimg && m.lvlimage[k]->gameObject().getComponent<Shine>()->enabled() &&
               m.levelbtn[k]->transform().localScale().x == MainMenuScript::kSelectedScale;
    }
    int shining() {
        int n = 0;
        // Counts over the whole list, so a shine left running on an entry chosen earlier shows up
        // here, where selected() would miss it.
        for (const auto& img : menu().lvlimage) n += img->gameObject().getComponent<Shine>()->enabled() ? 1 : 0;
        return n;
    }
    // Into a run through the menu's own buttons, then out of it through a result panel's home.
    void playAndGoHome(const std::vector<std::string>& route, bool complete) {
        // A failed ASSERT inside click() ends only click(), so the remaining buttons are still
        // tried. The scene check below is what stops this helper on a broken route.
        for (const std::string& b : route) click(b);
        seconds(3);
        ASSERT_EQ(engine().activeScene().name(), kGameplayScene);
        GameManager& gm = *GameManager::instance;
        // An open briefing holds the time scale at 0, so it has to be closed before the run can
        // move on. The check lets the same helper serve game types that open without one.
        if (gm.levelDescription->activeInHierarchy()) gm.LvlDesSkipCallback();
        seconds(0.5);
        if (complete) {
            gm.LevelCompleteCallBack();  // the finish line's call
            // click() finds only shown objects, so the result panel must be up by now. The
            // complete panel gets a longer wait than the fail panel's half second.
            seconds(2.5);
            click("lvlCompletePanel/GotoHomeCallBack");
        } else {
            gm.ConfirmFailed();
            seconds(0.5);
            click("lvlFailPanel/GotoHomeCallBack");
        }
        seconds(2);
        ASSERT_EQ(engine().activeScene().name(), kMenuScene);
    }
};

TEST_F(MenuFlowsTest, AfterARunTheMenuOpensOnTheListOfTheModeJustPlayed) {
    prefs().setInt("Initt", 2);  // play opens the mode panel
    openMenu();
    playAndGoHome({"MainMenuPanel/PlayBtnClick", "CareerModeButton", "MissionLevelsPanel/NextScene"}, true);
    // Completing the frontier mission opened the next one, now selected in the list.
    EXPECT_TRUE(shown(menu().MissionLevelsPanel));
    EXPECT_FALSE(shown(menu().MainMenuPanel));
    EXPECT_EQ(GameStats::ChallengeLevelLock(), 1);
    EXPECT_TRUE(selected(1));
    EXPECT_FALSE(selected(0));
    // The flag is static and outlives the scene change. Finding it false again shows that the menu
    // used it up, so a later opening is not taken for a return from a run.
    EXPECT_FALSE(MainMenuScript::isBackfromGameplay);

    click("MissionLevelBackButton");
    // This run ends in failure, unlike the mission above: the return to the list depends on the
    // mode, not on the result.
    playAndGoHome({"ChallangeModeButton", "OnChallengeSelect_1"}, false);
    EXPECT_TRUE(shown(menu().ChallangeLevelsPanel));
    EXPECT_FALSE(shown(menu().MainMenuPanel));

    click("ChallangeBackButton");
    playAndGoHome({"EndlessModeButton", "OnModeSelect_0", "EndlessContinueButton", "OnEnvSelect_0"}, false);
    // An endless run returns to the home panel, not to a level list, although its mode is stored
    // like the others.
    EXPECT_TRUE(shown(menu().MainMenuPanel));
    EXPECT_FALSE(shown(menu().MissionLevelsPanel));
    EXPECT_EQ(prefs().getString("Mode"), "Endless");
    // The list's scroll and the briefing's close write error-level lines of their own; nothing else.
    for (const std::string& e : errors()) EXPECT_TRUE(e == "Scroll" || e == "SkipIntro...........") << e;
}

// The counterpart of the test above: "Mode" is stored but no run has just ended, and the stored
// mode by itself must not open the mission list.
TEST_F(MenuFlowsTest, AStoredModeAloneOpensTheHomePanel) {
    prefs().setString("Mode", "Mission");
    openMenu();
    EXPECT_TRUE(shown(menu().MainMenuPanel));
    EXPECT_FALSE(shown(menu().MissionLevelsPanel));
}

TEST_F(MenuFlowsTest, ALockedLevelIsStoredAsCurrentButMarksNothing) {
    // A lock counter of 1 opens levels 0 and 1, so level 1 can start out selected while level 5 is
    // still locked.
    prefs().setInt("ChallengeLevelLock", 1);
    prefs().setInt("currentLevel", 1);
    openMenu();
    MainMenuScript& m = menu();
    ASSERT_TRUE(selected(1));
    m.OnMissionSelect(5);
    // The choice goes to two places, the catalogue's selection and the stored level, and the lock
    // holds back neither.
    EXPECT_EQ(data_.catalogue.missionSelection.CurrentMission, 5);
    EXPECT_EQ(GameStats::CurrentLevel(), 5);
    EXPECT_EQ(m.lvlimage[1]->sprite, m.yellowimg);  // the one chosen before keeps its sprite
    // The old entry loses its shine and its scale but not its sprite. selected(1) would simply be
    // false here, which is why the three signs are checked one by one.
    EXPECT_EQ(shining(), 0);
    for (const auto& b : m.levelbtn) EXPECT_EQ(b->transform().localScale().x, 1.f);
    // White is for an open entry that is not chosen, yellow for the chosen one. A locked entry has
    // neither.
    EXPECT_NE(m.lvlimage[5]->sprite, m.whiteimg);
    EXPECT_NE(m.lvlimage[5]->sprite, m.yellowimg);
    EXPECT_TRUE(m.lockimg[5]->activeSelf());
}

TEST_F(MenuFlowsTest, EveryLevelOfTheCatalogueLosesItsShineWhenAnotherIsChosen) {
    prefs().setInt("ChallengeLevelLock", 23);
    openMenu();
    MainMenuScript& m = menu();
    m.OnMissionSelect(22);  // past the first nineteen entries
    ASSERT_TRUE(selected(22));
    m.OnMissionSelect(3);
    EXPECT_TRUE(selected(3));
    EXPECT_EQ(shining(), 1);
    EXPECT_EQ(m.lvlimage[22]->sprite, m.whiteimg);
}

TEST_F(MenuFlowsTest, ALockCounterPastTheListOpensTheWholeListWithoutAFailure) {
    // The counter is larger than the list, so unlocking has to stop at the last entry instead of
    // counting up to 40.
    prefs().setInt("ChallengeLevelLock", 40);
    prefs().setInt("currentLevel", 7);
    openMenu();
    for (const auto& lock : menu().lockimg) EXPECT_FALSE(lock->activeSelf());
    EXPECT_TRUE(selected(7));
    // Looks only for lines containing "Failed", so the menu's other error-level lines do not break
    // the test.
    for (const std::string& e : errors()) EXPECT_EQ(e.find("Failed"), std::string::npos) << e;
}

TEST_F(MenuFlowsTest, TheMissionListScrollsToTheCurrentMissionAndOpeningItAgainLandsThere) {
    prefs().setInt("Initt", 2);
    prefs().setInt("ChallengeLevelLock", 5);
    openMenu();
    // The true includes hidden objects: the list is not on screen yet, and its resting position
    // has to be read before any scroll moves it.
    GameObject& list = *engine().findAllByName("lvlScrolbar", true).front();
    const float home = list.transform().localPosition().x;
    click("MainMenuPanel/PlayBtnClick");
    click("CareerModeButton");
    seconds(1.5);
    EXPECT_FLOAT_EQ(list.transform().localPosition().x, home);  // mission 0: no move at all
    menu().OnMissionSelect(3);
    // Opened twice to show that the target is measured from the resting position. Mission 3 lies 3
    // * 420 = 1260 to the left both times; a scroll added to the last position would end at 2520
    // on the second opening.
    for (int opening = 0; opening < 2; ++opening) {
        click("MissionLevelBackButton");
        click("CareerModeButton");
        seconds(1.5);
        EXPECT_NEAR(list.transform().localPosition().x, home - 3 * 420.f, 0.01f) << opening;
    }
}

// Near its end the list stops where its last tile meets the right edge: the current mission is in
// view and no empty stretch follows the last one.
TEST_F(MenuFlowsTest, TheMissionListStopsAtItsEndForTheLastMissions) {
    openMenu();
    const int missions = static_cast<int>(menu().levelbtn.size());
    prefs().setInt("Initt", 2);
    prefs().setInt("ChallengeLevelLock", missions - 1);
    RectTransform& view = *engine().findAllByName("LevelList", true).front()->getComponent<RectTransform>();
    RectTransform& list = *engine().findAllByName("lvlScrolbar", true).front()->getComponent<RectTransform>();
    click("MainMenuPanel/PlayBtnClick");
    click("CareerModeButton");
    for (int current : {missions - 5, missions - 2, missions - 1}) {
        menu().OnMissionSelect(current);
        click("MissionLevelBackButton");
        click("CareerModeButton");
        seconds(1.5);
        const Rect v = *view.screenRect(), l = *list.screenRect();
        const Rect tile = *menu().levelbtn[static_cast<std::size_t>(current)]->getComponent<RectTransform>()->screenRect();
        EXPECT_GE(l.max().x, v.max().x - 0.5f) << current;
        EXPECT_GE(tile.min().x, v.min().x - 0.5f) << current;
        EXPECT_LE(tile.max().x, v.max().x + 0.5f) << current;
    }
}

// A drag moves the list by its own means; opening the list again still lands on the current
// mission, where it stood before the drag.
TEST_F(MenuFlowsTest, AfterADragTheMissionListOpensAgainOnTheCurrentMission) {
    prefs().setInt("Initt", 2);
    prefs().setInt("ChallengeLevelLock", 12);
    prefs().setInt("currentLevel", 10);
    openMenu();
    ScrollRect& scroll = *engine().findAllByName("LevelList", true).front()->getComponent<ScrollRect>();
    auto tileX = [&] { return menu().levelbtn[10]->getComponent<RectTransform>()->screenRect()->x; };
    click("MainMenuPanel/PlayBtnClick");
    click("CareerModeButton");
    seconds(1.5);
    const float landed = tileX();
    for (float drag : {-100000.f, 100000.f, -500.f}) {
        scroll.scrollBy({drag, 0.f});
        click("MissionLevelBackButton");
        click("CareerModeButton");
        seconds(1.5);
        EXPECT_NEAR(tileX(), landed, 0.5f) << drag;
    }
}

TEST_F(MenuFlowsTest, TheFirstBackPressShowsTheExitPanelAfterASecondLaterOnesAtOnce) {
    openMenu();
    MainMenuScript& m = menu();
    pressKey(Key::Escape);
    seconds(0.85);
    EXPECT_FALSE(shown(m.ExitPanel));
    seconds(0.2);
    EXPECT_TRUE(shown(m.ExitPanel));
    EXPECT_FALSE(shown(m.MainMenuPanel));
    // The flag is set once the delayed panel has come. Tests that want the panel at once set it
    // themselves.
    EXPECT_TRUE(Splash::Instance().firstExit);
    EXPECT_EQ(m.quitCount, 0);  // the first request is not counted
    click("ExitCancelButton");
    EXPECT_TRUE(shown(m.MainMenuPanel));

    // From then on at once, each counted; the fourth counted one shows the ad-loading cover.
    for (int request = 1; request <= 4; ++request) {
        // There is no cancel between the presses, so a request made over the open exit panel
        // counts too. quitCount runs 1, 2, 3, 0, and the cover appears on the press that wraps it
        // to 0.
        pressKey(Key::Escape);
        EXPECT_TRUE(shown(m.ExitPanel)) << request;
        EXPECT_EQ(m.quitCount, request % 4) << request;
        EXPECT_EQ(shown(m.AdLoadingPanel), request == 4) << request;
    }
    seconds(0.7);
    EXPECT_FALSE(shown(m.AdLoadingPanel));  // the cover goes by itself
}

// The question can come over other screens; NO leaves the player where they were, with the home
// panel not stacked over or under it.
TEST_F(MenuFlowsTest, NoOnTheQuestionToLeaveGoesBackToTheScreenItCovered) {
    struct Case {
        const char* name;
        bool firstExit;
        const char* before;  // pressed before Back
        const char* after;   // pressed while the first request waits its second
        Handle<GameObject> MainMenuScript::*back;
    };
    const Case cases[] = {
        {"home", true, nullptr, nullptr, &MainMenuScript::MainMenuPanel},
        {"mode panel", true, "MainMenuPanel/PlayBtnClick", nullptr, &MainMenuScript::ModePanel},
        {"garage reached during the wait", false, nullptr, "MainMenuPanel/GarageBtn", &MainMenuScript::CarSelectionPanel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setInt("Initt", 2);  // play opens the mode panel
        openMenu();
        Splash::Instance().firstExit = c.firstExit;
        MainMenuScript& m = menu();
        if (c.before) click(c.before);
        pressKey(Key::Escape);
        if (c.after) click(c.after);
        seconds(1.2);
        ASSERT_TRUE(shown(m.ExitPanel));
        click("ExitCancelButton");
        EXPECT_FALSE(shown(m.ExitPanel));
        EXPECT_TRUE(shown(m.*c.back));
        EXPECT_EQ(shown(m.MainMenuPanel), c.back == &MainMenuScript::MainMenuPanel);
    }
}

// The pad's first press on the question to leave lands on NO: two presses of A do not quit.
TEST_F(MenuFlowsTest, APadsFirstPressOnTheExitPanelLandsOnNo) {
    openMenu();
    Splash::Instance().firstExit = true;  // the panel comes at once
    pressKey(Key::Escape);
    ASSERT_TRUE(shown(menu().ExitPanel));
    pressPad(PadButton::A);
    GameObject* no = find("ExitPanel/ExitCancelButton");
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(EventSystem::currentSelected(), no);
    // The press only moved the selection. Had it also activated NO, the exit panel would be gone,
    // as it is after a click on ExitCancelButton.
    EXPECT_TRUE(shown(menu().ExitPanel));
}

TEST_F(MenuFlowsTest, TheBackKeyDoesNothingOverTheSettingsTheGarageOrTheStore) {
    openMenu();
    Splash::Instance().firstExit = true;  // an answer would come at once
    for (const char* opener : {"SettingButton", "GarageBtn", "ShopButton"}) {
        SCOPED_TRACE(opener);
        click(std::string("MainMenuPanel/") + opener);
        pressKey(Key::Escape);
        // Longer than the one-second delay of a first request, so a panel that comes late is
        // caught as well.
        seconds(1.2);
        EXPECT_FALSE(shown(menu().ExitPanel));
        // Boots again so that the next opener is looked for on a shown home panel, not behind the
        // panel just opened.
        openMenu();
        Splash::Instance().firstExit = true;
    }
}

TEST_F(MenuFlowsTest, YesOnTheExitPanelQuitsAndFlushesTheGarageCounter) {
    prefs().setInt("GarageCount", 7);
    openMenu();
    Splash::Instance().firstExit = true;
    pressKey(Key::Escape);
    click("ExitGameButton");
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(device_.quitCalls, 1);
    EXPECT_EQ(prefs().getInt("GarageCount"), 7);
    // Nothing is left waiting to be written when the game quits, so the counter is not lost with
    // the process.
    EXPECT_EQ(prefs().pendingWrites(), 0u);
}

// One row of the table: the stored count of finished courses, then the heading, stars and bar
// expected for it. The fills are written out because they are not exact thirds: two courses give
// 0.69.
struct ProgressCase {
    int done;
    const char* heading;
    bool stars[3];
    float fill;
};

class ChallengeProgressTest : public MenuFixture, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(ChallengeProgressTest, TheListShowsTheCoursesDone) {
    const ProgressCase& c = GetParam();
    prefs().setInt("Initt", 2);
    prefs().setInt("chalng", c.done);
    openMenu();
    click("MainMenuPanel/PlayBtnClick");
    // Entering through this button makes it a challenge game, which the panel needs before it
    // shows the stored count.
    click("ChallangeModeButton");
    seconds(0.2);
    ChallengeHandler& h = *find("ChallangeLevelsPanel")->getComponent<ChallengeHandler>();
    EXPECT_EQ(h.heading_text->text, c.heading);
    EXPECT_EQ(h.course_text->text, std::string(c.heading) + " COURSE COMPLETED");
    EXPECT_EQ(h.level_1_starts->activeSelf(), c.stars[0]);
    EXPECT_EQ(h.level_2_starts->activeSelf(), c.stars[1]);
    EXPECT_EQ(h.level_3_starts->activeSelf(), c.stars[2]);
    EXPECT_FLOAT_EQ(h.progress_filler->fillAmount(), c.fill);
    EXPECT_TRUE(log_->contains("challenge value =0"));
    // Checks both directions: counts 0 to 3 must log their line, and 4 must not.
    EXPECT_EQ(log_->contains("chk challenge " + std::to_string(c.done)), c.done <= 3);
}

// "04": a count past the three courses changes nothing of the scene's first look.
INSTANTIATE_TEST_SUITE_P(Courses, ChallengeProgressTest,
                         ::testing::Values(ProgressCase{0, "00/03", {false, false, false}, 0.f},
                                           ProgressCase{1, "01/03", {true, false, false}, 0.33f},
                                           ProgressCase{2, "02/03", {true, true, false}, 0.69f},
                                           ProgressCase{3, "03/03", {true, true, true}, 1.f},
                                           ProgressCase{4, "00/03", {false, false, false}, 0.f}));

TEST_F(MenuFlowsTest, TheProgressPanelOutsideAChallengeGameOnlyLogsTheCourse) {
    prefs().setInt("chalng", 2);
    openMenu();
    Splash::Instance().gametype = Gametype::Mission;
    // The panel was never opened, so it is searched among the hidden objects and its check is
    // called directly. In a challenge game a count of 2 would give "02/03" and two stars.
    ChallengeHandler& h = *engine().findAllByName("ChallangeLevelsPanel", true).front()->getComponent<ChallengeHandler>();
    h.DelayCheck();
    EXPECT_EQ(h.heading_text->text, "00/03");
    EXPECT_FALSE(h.level_1_starts->activeSelf());
    EXPECT_TRUE(log_->contains("challenge value =0"));
    EXPECT_FALSE(log_->contains("chk challenge 2"));
}

}  // namespace
}  // namespace rb::scenes::test
