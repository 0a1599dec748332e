// The menu scene as built from the real data: its start, the play flow and the return from runs.
#include <gtest/gtest.h>

#include <limits>

#include "game/profile/catalogue.h"
#include "platform/store/prefs.h"
#include "platform/ui/shine.h"
#include "scenes/menu_fixture.h"

namespace rb::scenes::test {
namespace {

using namespace rb::game;

// Opens the real menu scene, clicks its buttons by object path and reads back the panels, level
// buttons and prefs. A test that needs a returning player writes prefs before openMenu(), because
// the menu acts on them as it starts. Loads and timed effects take frames, so each test steps time
// before it looks at their results. A level counts as selected here when its sprite, its shine and
// its scale all say so.
class MenuSceneTest : public MenuFixture {
protected:
    bool isSelectedLevel(int i) {
        MainMenuScript& m = menu();
        const auto k = static_cast<std::size_t>(i);
        return m.lvlimage[k]->sprite == m.yellowimg && m.lvlimage[k]->gameObject().getComponent<Shine>()->enabled() &&
               m.levelbtn[k]->transform().localScale().x == MainMenuScript::kSelectedScale;
    }
};

TEST_F(MenuSceneTest, AFreshProfileOpensOnTheHomePanelWithTheFirstMissionSelected) {
    openMenu();
    seconds(2.6);  // past the first coin refresh
    MainMenuScript& m = menu();
    EXPECT_TRUE(shown(m.MainMenuPanel));
    // A panel left open by mistake is named in the failure, since the loop alone would not tell
    // which one it was.
    for (const Handle<GameObject>* p : {&m.CarSelectionPanel, &m.ModePanel, &m.MissionLevelsPanel, &m.ChallangeLevelsPanel,
                                        &m.EndlessTrackPanel, &m.EnvironmentSelectionPanel, &m.SettingPanel, &m.StorePanel,
                                        &m.LoadingPanel, &m.ExitPanel})
        EXPECT_FALSE(shown(*p)) << (*p)->name();
    EXPECT_EQ(m.levelbtn.size(), data_.catalogue.missions.MissionObjects.size());
    EXPECT_TRUE(isSelectedLevel(0));
    // The rest are locked: their sprite, their lock and a button that does nothing.
    EXPECT_NE(m.lvlimage[1]->sprite, m.whiteimg);
    // Locked is a third look: ruling out white alone would also let a selected, yellow level pass.
    EXPECT_NE(m.lvlimage[1]->sprite, m.yellowimg);
    EXPECT_TRUE(m.lockimg[1]->activeSelf());
    EXPECT_FALSE(m.levelbtn[1]->getComponent<Button>()->interactable);
    EXPECT_EQ(m.coinsText->text, "5000");
    // This flag marks the first start as done; the next test sets it by hand to get a returning
    // player.
    EXPECT_EQ(prefs().getInt("Fist_Time"), 1);
    EXPECT_FLOAT_EQ(prefs().getFloat("Music"), 0.65f);
    EXPECT_FLOAT_EQ(m.Music->value(), 0.65f);
    // The chosen car stands on the podium.
    EXPECT_TRUE(m.PlayerCars[0]->activeSelf());
    // Comparing with an empty list, not just its size, prints the messages themselves on failure.
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(MenuSceneTest, OnlyTheFirstStartOfTheMenuSetsTheMusicLevel) {
    prefs().setInt("Fist_Time", 1);
    // 0.3 differs from the first start's 0.65, so an overwrite would show.
    prefs().setFloat("Music", 0.3f);
    openMenu();
    frames(2);
    EXPECT_FLOAT_EQ(prefs().getFloat("Music"), 0.3f);
}

TEST_F(MenuSceneTest, TheFirstTwoPlayPressesStartTheCurrentMissionAndTheThirdOpensTheModePanel) {
    prefs().setInt("ChallengeLevelLock", 4);
    // A fresh profile selects index 0, so finding 2 in CurrentMission later proves that the stored
    // level was used.
    prefs().setInt("currentLevel", 2);
    openMenu();
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        // Set wrong before every press; otherwise the second round would pass on the Mission left
        // by the first.
        Splash::Instance().gametype = Gametype::infinite;
        click("MainMenuPanel/PlayBtnClick");
        EXPECT_TRUE(shown(menu().LoadingPanel));
        seconds(0.3);  // the 0.15 s bar, then the load
        ASSERT_EQ(engine().activeScene().name(), kGameplayScene);
        EXPECT_EQ(Splash::Instance().gametype, Gametype::Mission);
        EXPECT_EQ(data_.catalogue.missionSelection.CurrentMission, 2);
        // The press count has to survive this reload, as it is kept in prefs and not in the scene.
        engine().loadSceneAsync(kMenuScene);
        frames(2);
    }
    click("MainMenuPanel/PlayBtnClick");
    EXPECT_EQ(prefs().getInt("Initt"), 3);
    EXPECT_TRUE(shown(menu().ModePanel));
    EXPECT_FALSE(shown(menu().MainMenuPanel));
    EXPECT_FALSE(shown(menu().LoadingPanel));
    EXPECT_TRUE(Splash::Instance().firstPlayButton);
}

// Edited by hand up to the profile's limit, the count must not wrap round to "the first presses".
TEST_F(MenuSceneTest, APlayCountAtItsLimitStaysThereAndKeepsOpeningTheModePanel) {
    prefs().setInt("Initt", std::numeric_limits<int>::max());
    openMenu();
    click("MainMenuPanel/PlayBtnClick");
    // Adding one here would overflow a signed int, so the count has to hold still.
    EXPECT_EQ(prefs().getInt("Initt"), std::numeric_limits<int>::max());
    EXPECT_TRUE(shown(menu().ModePanel));
    EXPECT_FALSE(shown(menu().LoadingPanel));
}

TEST_F(MenuSceneTest, EachLinkButtonOpensItsOwnAddressFromTheSettings) {
    openMenu();
    const LinkSettings& l = data_.settings.links;
    const std::pair<const char*, std::string> links[] = {
        {"RateUsButton", l.storePage},        {"MoreGames", l.makerGames},          {"PrivacyPolicy", l.privacyPage},
        {"FeaturedGame", l.featuredGame},     {"Youtube", l.social.youtube},        {"Facebook", l.social.facebook},
        {"Instagram", l.social.instagram},    {"Twitter", l.social.twitter},
    };
    for (const auto& [button, url] : links) {
        SCOPED_TRACE(button);
        // Cleared for each button, so a link logged by an earlier one cannot satisfy this check.
        log_.sink().clear();
        click(std::string("MainMenuPanel/") + button);
        EXPECT_TRUE(log_->contains("Open link: " + url));
    }
}

}  // namespace
}  // namespace rb::scenes::test
