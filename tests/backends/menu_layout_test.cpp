// Every screen of the menu at the three screen shapes (layout_check.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "backends/layout_check.h"
#include "game/menus/car_selection.h"
#include "game/menus/main_menu_script.h"
#include "game/profile/game_types.h"

namespace rb::test {
namespace {

using game::MainMenuScript;

// Loads the menu scene at each screen shape and switches its panels on and off directly through
// the handles the menu script holds. Each panel shown goes to the inherited check, which measures
// texts and controls under that panel alone. The reward notices get a second kind of test, in
// which the store behind them is recoloured and the drawn picture is searched for that colour.
class MenuLayout : public SceneLayout {
protected:
    MainMenuScript& openMenu() {
        engine().loadSceneAsync(game::kMenuScene);
        step(3);
        // The instance is dereferenced at once, so the steps above must have finished the load and
        // let the script start.
        return *MainMenuScript::instance;
    }
    // Shows `panel` alone over the scene's start, lets its delayed steps run, and checks it.
    void screen(const std::string& what, GameObject& panel, int frames = 40) {
        panel.setActive(true);
        step(frames);
        check(what, panel);
        panel.setActive(false);
    }
    // The name must exist in the loaded scene, since front() needs a non-empty result.
    GameObject& named(const char* name) { return *engine().findAllByName(name, true).front(); }
};

TEST_P(MenuLayout, EveryScreenOfTheMenu) {
    MainMenuScript& m = openMenu();
    check("home", *m.MainMenuPanel);
    m.MainMenuPanel->setActive(false);
    for (const Handle<GameObject>* p :
         {&m.ModePanel, &m.MissionLevelsPanel, &m.ChallangeLevelsPanel, &m.EndlessTrackPanel, &m.EnvironmentSelectionPanel,
          &m.SettingPanel, &m.StorePanel, &m.ExitPanel, &m.LoadingPanel, &m.rewrad_panel_1000, &m.reward_panel_2000})
        screen((*p)->name(), **p);
    // Two frames instead of the default 40, so the panel is measured while it is still open.
    screen("ad loading", *m.AdLoadingPanel, 2);  // it goes by itself 0.6 s after it opens
    screen("gem store", named("GemsStorePanel"));
}

TEST_P(MenuLayout, TheCoinStoresRewardNoticesHideTheOffersUnderThem) {
    MainMenuScript& m = openMenu();
    m.MainMenuPanel->setActive(false);
    m.StorePanel->setActive(true);
    for (const Handle<GameObject>* notice : {&m.rewrad_panel_1000, &m.reward_panel_2000}) {
        SCOPED_TRACE((*notice)->name());
        (*notice)->setActive(true);
        step(2);
        // Painting is not undone afterwards, so the second notice is measured over a store the
        // first pass has already recoloured.
        EXPECT_EQ(showingThrough(*m.StorePanel, **notice), 0);
        (*notice)->setActive(false);
    }
}

TEST_P(MenuLayout, TheGarageWithACarOwnedAndOneForSale) {
    MainMenuScript& m = openMenu();
    m.GarageBtn();
    step(40);
    game::CarSelection& garage = *game::CarSelection::Instance;
    check("garage, owned car", *m.CarSelectionPanel);
    garage.NextBtn();
    step(10);
    check("garage, car for sale", *m.CarSelectionPanel);
    for (const Handle<GameObject>* notice : {&garage.notEnoughCoinsPanel, &garage.notEnoughGemsPanel, &garage.reward_panel})
        screen((*notice)->name(), **notice, 2);
}

// The boot splash's "LOADING..." sits just over its bar at every screen shape, not adrift above
// it on a taller screen.
TEST_P(MenuLayout, TheSplashsLoadingLabelSitsJustOverItsBar) {
    const Rect label = *named("LoadingText").getComponent<Graphic>()->screenRect();
    const Rect bar = *named("LoadingBar").getComponent<Graphic>()->screenRect();
    const float gap = std::max(label.y - (bar.y + bar.height), bar.y - (label.y + label.height));
    EXPECT_GT(gap, 0.f) << "the label lies on its bar";
    EXPECT_LT(gap, 0.04f * static_cast<float>(GetParam().height)) << "the label floats away from its bar";
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout, ::testing::ValuesIn(kAspects), aspectName);

}  // namespace
}  // namespace rb::test
