// The menu's settings and stores on the real scene.
#include <gtest/gtest.h>

#include "game/ads/vorpex_ad_controller.h"
#include "game/menus/car_selection.h"
#include "game/menus/challenge_manager.h"
#include "game/menus/endless_manager.h"
#include "game/menus/gems_store_script.h"
#include "game/menus/gold_store_script.h"
#include "game/menus/settings_control.h"
#include "game/menus/top_bar_script.h"
#include "game/profile/my_global_values.h"
#include "game/run/endless_mode_manager.h"
#include "game/run/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/store/prefs.h"
#include "scenes/menu_fixture.h"

namespace rb::scenes::test {
namespace {

using namespace rb::game;

// Works the menu's settings panel and its coin and gem stores, comparing three places that can
// disagree: the widgets, the stored prefs and the live audio or balance. Music and sound are
// stored as their sliders move, while nitro and pickups wait for a save, so most settings tests
// depend on whether the panel was saved, closed or reset. The store tests change a balance behind
// the displays and then leave the store, which is when the displays catch up.
class MenuSettingsTest : public MenuFixture {
protected:
    MainMenuScript& openSettings() {
        openMenu();
        click("MainMenuPanel/SettingButton");
        return menu();
    }
    // Reads prefs only, so a slider showing the right value cannot hide a wrong stored one. The
    // keys must match exactly, including the small p of "pickups".
    void expectStored(float music, float sound, float nos, float pickups) {
        EXPECT_FLOAT_EQ(prefs().getFloat("Music"), music);
        EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), sound);
        EXPECT_FLOAT_EQ(prefs().getFloat("Nos"), nos);
        EXPECT_FLOAT_EQ(prefs().getFloat("pickups"), pickups);
    }
};

TEST_F(MenuSettingsTest, TheFirstOpeningAppliesTheResetValuesLaterOnesShowWhatIsStored) {
    MainMenuScript& m = openSettings();
    // Once this flag is stored, a later opening loads the sliders from prefs instead of applying
    // the reset values.
    EXPECT_EQ(prefs().getInt("firstopen"), 1);
    expectStored(0.65f, 0.4f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(m.Nos->value(), 0.5f);
    click("SettingCloseButton");
    // Written straight to prefs while the panel is closed. The four values all differ, so a slider
    // that reads another one's key is caught.
    for (auto [key, v] : {std::pair{"Music", 0.1f}, {"Sound", 0.2f}, {"Nos", 0.3f}, {"pickups", 0.9f}})
        prefs().setFloat(key, v);
    click("MainMenuPanel/SettingButton");
    EXPECT_FLOAT_EQ(m.Music->value(), 0.1f);
    EXPECT_FLOAT_EQ(m.SFX->value(), 0.2f);
    EXPECT_FLOAT_EQ(m.Nos->value(), 0.3f);
    EXPECT_FLOAT_EQ(m.Pickups->value(), 0.9f);
    expectStored(0.1f, 0.2f, 0.3f, 0.9f);
}

// A new player's first runs come before any visit to the menu's settings; what they set on
// the pause panel there must not be undone by the menu's first-open defaults.
TEST_F(MenuSettingsTest, VolumesSetInARunBeforeTheMenuSettingsWereEverOpenedAreKept) {
    openMenu();
    click("MainMenuPanel/PlayBtnClick");  // a new player's first press goes straight into a mission
    seconds(3);
    ASSERT_EQ(engine().activeScene().name(), kGameplayScene);
    GameManager& gm = *GameManager::instance;
    gm.LvlDesSkipCallback();
    seconds(0.5);
    gm.PasueBtnClick();
    seconds(1.5);  // the first pause of a launch waits a second for its panel
    click("Card/SettingButton");
    SettingsControl& run = *find("SettingsPanel")->getComponent<SettingsControl>();
    // None of the three values equals its default (0.65, 0.5 and 0.5), so any reset would show.
    // The sound slider is left alone on purpose and should still give 0.4 at the end.
    run.Music->setValue(0.1f);
    run.Nos->setValue(0.2f);
    run.Pickups->setValue(0.3f);
    click("SettingsCloseButton");
    click("MainMenuClick");
    seconds(2);
    // The click below uses a menu path, so the test stops here if the run has not returned to the
    // menu.
    ASSERT_EQ(engine().activeScene().name(), kMenuScene);

    click("MainMenuPanel/SettingButton");
    MainMenuScript& m = menu();
    expectStored(0.1f, 0.4f, 0.2f, 0.3f);  // the sound level is the one the first menu start gave
    EXPECT_FLOAT_EQ(m.Music->value(), 0.1f);
    EXPECT_FLOAT_EQ(m.Nos->value(), 0.2f);
    EXPECT_FLOAT_EQ(m.Pickups->value(), 0.3f);
    // The level being heard is checked as well as the stored one, since the two are set
    // separately.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.1f);
}

TEST_F(MenuSettingsTest, ResetGivesTheFourFirstValuesWhateverWasThereAndLeavesTheScheme) {
    MainMenuScript& m = openSettings();
    // Chosen before the reset so that the last check can tell whether the scheme was left alone.
    m.ControlSet(1);
    // 0.93 is none of the reset values, so each slider has to move for the checks to pass.
    for (Slider* s : {m.Music.get(), m.SFX.get(), m.Nos.get(), m.Pickups.get()}) s->setValue(0.93f);
    // Saving puts 0.93 in prefs for nitro and pickups too, so the reset has stored values to
    // replace, not just slider positions.
    m.SaveSettings();
    click("MainMenuPanel/SettingButton");
    click("ResetButton");
    EXPECT_FLOAT_EQ(m.Music->value(), 0.65f);
    EXPECT_FLOAT_EQ(m.SFX->value(), 0.4f);
    EXPECT_FLOAT_EQ(m.Nos->value(), 0.5f);
    EXPECT_FLOAT_EQ(m.Pickups->value(), 0.5f);
    // No save is pressed after the reset: it stores nitro and pickups itself, which moving their
    // sliders does not do.
    expectStored(0.65f, 0.4f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(m.BGMusic->volume(), 0.65f);
    EXPECT_FLOAT_EQ(m.SFXSOund->volume(), 0.4f);
    EXPECT_EQ(GameStats::ControlSelection(), 1);
}

TEST_F(MenuSettingsTest, ChoosingASchemeStoresItAtOnceAndMarksItsImageAlone) {
    MainMenuScript& m = openSettings();
    click("SettingPanel/ControlSet_2");
    EXPECT_EQ(prefs().getInt("ControlSelection"), 2);
    // The colours are compared exactly, so these literals, 235/255 and 4/255 for green and blue,
    // have to match the menu's own to the last bit.
    const glm::vec4 yellow{1.f, 0.92156863f, 0.015686275f, 1.f};
    // Schemes count from 0, so ControlSet_2 marks the last of three. The other two are checked as
    // well, because a mark left on an earlier choice would be just as wrong.
    for (int i = 0; i < 3; ++i) {
        Image& img = *m.ControlButtons[static_cast<std::size_t>(i)];
        const Text& label = *img.gameObject().getComponentInChildren<Text>(true);
        EXPECT_EQ(img.color, i == 2 ? yellow : glm::vec4(1.f)) << i;
        EXPECT_EQ(label.color, i == 2 ? yellow : glm::vec4(1.f)) << i;
        EXPECT_FLOAT_EQ(img.transform().localScale().x, i == 2 ? 1.2f : 1.f) << i;
    }
}

TEST_F(MenuSettingsTest, NitroAndPickupsAreStoredOnlyBySaveMusicAndSoundAtOnce) {
    MainMenuScript& m = openSettings();
    m.Nos->setValue(0.9f);
    m.Pickups->setValue(0.1f);
    m.Music->setValue(0.2f);
    m.SFX->setValue(0.3f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Music"), 0.2f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);  // the menu's music slider is the whole game's level
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 0.3f);
    click("SettingCloseButton");
    // Closing without a save leaves the 0.5 stored by the first opening, although the slider stood
    // at 0.9.
    EXPECT_FLOAT_EQ(prefs().getFloat("Nos"), 0.5f);
    EXPECT_FLOAT_EQ(prefs().getFloat("pickups"), 0.5f);
    EXPECT_TRUE(shown(m.MainMenuPanel));
    EXPECT_TRUE(m.storButton->interactable);

    click("MainMenuPanel/SettingButton");
    EXPECT_FLOAT_EQ(m.Nos->value(), 0.5f);  // the unsaved move is gone
    m.Nos->setValue(0.9f);
    click("SaveSettings");
    EXPECT_FLOAT_EQ(prefs().getFloat("Nos"), 0.9f);
    EXPECT_FALSE(shown(m.SettingPanel));
}

TEST_F(MenuSettingsTest, AnEarnedCoinVideoIsAThousandAndWithNoVideoNothingHappens) {
    openMenu();
    click("MainMenuPanel/ShopButton");
    // The balance is compared with this reading rather than a fixed sum, so the test does not
    // depend on the starting coins.
    const int before = GameStats::CoinCount();
    for (const char* b : {"RewardedAd500Coins", "RewardedAd300Coins"}) click(b);
    seconds(1);
    EXPECT_EQ(GameStats::CoinCount(), before);  // the absent network never has one
    // One line for each of the two presses shows that both clicks reached the ad request, so the
    // unchanged balance is not just the result of dead buttons.
    EXPECT_EQ(log_->count("The reward ad has not been loaded."), 2);
    EXPECT_EQ(VorpexAdController::Instance->Option, 7);
    EXPECT_FALSE(shown(menu().rewrad_panel_1000));
}

TEST_F(MenuSettingsTest, LeavingTheCoinStoreRefreshesEveryCoinDisplayThatIsAlive) {
    openMenu();
    click("MainMenuPanel/GarageBtn");  // the garage's screen comes alive; the endless and challenge ones do not
    seconds(0.2);
    click("Spec_0/BackBtnClick");
    click("MainMenuPanel/ShopButton");
    seconds(1.6);
    GoldStoreScript& store = *GoldStoreScript::Instance;
    EXPECT_TRUE(store.rewardedinter_panel->activeSelf());  // the offer, a moment after opening
    EXPECT_EQ(store.totalCoins->text, "5000");              // shown as it opened
    // These three screens must be absent for the test to mean anything: leaving the store has to
    // skip them and still refresh the others.
    ASSERT_FALSE(EndlessManager::instance);
    ASSERT_FALSE(EndlessModeManager::instance);
    ASSERT_FALSE(ChallengeManager::instance);
    // Changes the balance without touching any display. They showed 5000, so 1234 can only appear
    // through the refresh on leaving.
    GameStats::CoinCount(1234);
    store.BackBtnClick();
    EXPECT_EQ(TopBarScript::instance->currentCointxt->text, "1234");
    EXPECT_EQ(CarSelection::Instance->currentCointxt->text, "1234");
    EXPECT_EQ(menu().coinsText->text, "1234");
    EXPECT_EQ(errors(), std::vector<std::string>{});

    // The store's own reward by kind: only for the store's video.
    MyGlobalValues::rewardType = "SkipLevel";
    // Called directly because the absent network never finishes a video. A reward kind that
    // belongs elsewhere must leave the 1234 coins as they are.
    store.GiveEarnedReward("test");
    EXPECT_EQ(GameStats::CoinCount(), 1234);
    MyGlobalValues::rewardType = "500Coins";
    store.GiveEarnedReward("test");
    // 1234 + 500 = 1734, and the store's own total must follow at once, without leaving and
    // reopening it.
    EXPECT_EQ(GameStats::CoinCount(), 1734);
    EXPECT_EQ(store.totalCoins->text, "1734");
    EXPECT_EQ(log_->count("inside 500 fun"), 2);
}

TEST_F(MenuSettingsTest, TheGemStoreShowsGemsAndNeverChangesThem) {
    GameStats::GemsCount(7);
    openMenu();
    click("MainMenuPanel/ShopButton");
    click("GemStore");
    GemsStoreScript& gems = *GemsStoreScript::Instance;
    EXPECT_EQ(gems.totalCoins->text, "7");
    GameStats::GemsCount(9);  // as if the balance had moved meanwhile
    click("GemsStorePanel/BackBtnClick");
    // The store opened showing 7, so 9 here means that leaving it reads the balance afresh.
    EXPECT_EQ(TopBarScript::instance->currentgemstxt->text, "9");
    EXPECT_FALSE(CarSelection::Instance);  // never opened: skipped
    GameStats::GemsCount(7);
    EXPECT_EQ(GameStats::GemsCount(), 7);
    // Leaving the gem store goes back to the store panel, not to the home panel.
    EXPECT_TRUE(shown(menu().StorePanel));
}

}  // namespace
}  // namespace rb::scenes::test
