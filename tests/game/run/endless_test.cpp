// The endless sub-mode screen of the menu, and the runs its choice leads to.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/run/endless_mode_manager.h"
#include "game/run/run_fixture.h"

namespace rb::game::test {
namespace {

class EndlessTest : public RunFixture {
protected:
    using Mode = Splash::Mode;


    // The screen as the menu scene holds it: switched off until its panel is opened.
    EndlessModeManager& makeScreen() {
        GameObject& screenObj = engine().createObject("EndlessModeManager");
        screenObj.setActive(false);
        cars = &engine().createObject("cars");
        auto& screen = screenObj.addComponent<EndlessModeManager>();
        screen.endlessSelection = &endlessSelection;
        screen.cars = cars;
        screen.currentCointxt = &engine().createObject("currentCointxt").addComponent<Text>();
        return screen;
    }
    void open(EndlessModeManager& screen) {
        screen.gameObject().setActive(true);
        frames(1);
    }

    Gameplay_Missons endlessSelection;
    Handle<GameObject> cars;
};

TEST_F(EndlessTest, OpeningMarksTwoWayButKeepsTheLastTrafficDirection) {
    frames(1);  // the boot object seeds a first launch's coins
    GameStats::CoinCount(1234);
    // The last run was a mission with one-way traffic.
    splash->gametype = Gametype::Mission;
    splash->mode = Mode::OneWay;
    endlessSelection.modeNumber = 2;
    EndlessModeManager& screen = makeScreen();
    EXPECT_FALSE(EndlessModeManager::instance);

    open(screen);
    EXPECT_EQ(EndlessModeManager::instance.get(), &screen);
    EXPECT_FALSE(cars->activeSelf());
    EXPECT_EQ(endlessSelection.modeNumber, 1);
    EXPECT_EQ(splash->gametype, Gametype::infinite);
    EXPECT_EQ(splash->mode, Mode::OneWay);
    EXPECT_EQ(screen.currentCointxt->text, "1234");

    // Starting straight away gives an endless run with one-way traffic and hearts.
    startRun(splash->gametype);
    frames(1);
    EXPECT_EQ(splash->mode, Mode::OneWay);
    EXPECT_TRUE(on(gm->PlayerHealthBar));
}

TEST_F(EndlessTest, EveryOpeningHidesTheCarDisplay) {
    EndlessModeManager& screen = makeScreen();
    open(screen);
    screen.gameObject().setActive(false);
    cars->setActive(true);
    open(screen);
    EXPECT_FALSE(cars->activeSelf());
}

TEST_F(EndlessTest, SubModeButtonsSetGameTypeAndTraffic) {
    struct Case {
        int i;
        Gametype type;
        Mode mode;
    };
    // Starting from a state that none of the sub-modes leaves, so every change shows.
    const std::vector<Case> cases{
        {0, Gametype::infinite, Mode::OneWay},
        {1, Gametype::infinite, Mode::TwoWay},
        {2, Gametype::freeMode, Mode::OneWay},
        {5, Gametype::Challenge, Mode::TimeAttack},
        {-1, Gametype::Challenge, Mode::TimeAttack},
    };
    EndlessModeManager& screen = makeScreen();
    open(screen);
    for (const auto& c : cases) {
        splash->gametype = Gametype::Challenge;
        splash->mode = Mode::TimeAttack;
        screen.OnModeSelect(c.i);
        EXPECT_EQ(endlessSelection.modeNumber, c.i) << c.i;
        EXPECT_EQ(splash->gametype, c.type) << c.i;
        EXPECT_EQ(splash->mode, c.mode) << c.i;
    }
}

TEST_F(EndlessTest, FreeModeRunShowsNoHeartsAndNoHitEndsIt) {
    EndlessModeManager& screen = makeScreen();
    open(screen);
    screen.OnModeSelect(2);
    startRun(splash->gametype);
    seconds(0.1);
    ASSERT_TRUE(gm->isGamePlayStart);
    EXPECT_FALSE(on(gm->PlayerHealthBar));

    car->speed = 300.f;
    car->isHitWithAI = true;
    gm->LevelFailedCallBack();
    seconds(2);
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_FALSE(on(gm->lvlFailPanel));
}

TEST_F(EndlessTest, IconsScaleUpAndBack) {
    EndlessModeManager& screen = makeScreen();
    Handle<GameObject> icon = &engine().createObject("icon");
    screen.ScaleUpIcon(icon);
    EXPECT_EQ(icon->transform().localScale(), glm::vec3(1.2f));
    screen.ScaleDownIcon(icon);
    EXPECT_EQ(icon->transform().localScale(), glm::vec3(1.f));
}

}  // namespace
}  // namespace rb::game::test
