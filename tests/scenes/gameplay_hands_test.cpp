// The run under a player's hands: fingers on the on-screen controls, the phone's tilt, and the
// game losing the player's attention.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/vorpex_ad_controller.h"
#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/audio/audio_listener.h"
#include "platform/input/input.h"
#include "platform/ui/ui_layout.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

class Hands : public test::GameFixture {
protected:
    Hands() {
        enablePhysics(configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(buildList(data_));
        engine().loadSceneNow(0);
        frames(1);
    }
    void startRun(int scheme) {
        prefs().setInt("ControlSelection", scheme);
        Splash::Instance().gametype = Splash::Gametype::freeMode;  // driving from the start
        engine().loadSceneAsync(kGameplayScene);
        frames(2);
        gm_ = GameManager::instance.get();
        player_ = MyPlayer::Instance.get();
        seconds(0.5);
    }
    // Frames with the input cleared first, as the platform does; `hands` puts this frame's
    // touches down.
    void drive(double s, const std::function<void()>& hands = {}) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5); ++i) {
            Input::beginFrame();
            if (hands && i == 0) hands();
            engine().runFrame(kDt);
        }
    }
    // A key or a pad button down for a few frames, then up: one quick press.
    void press(const std::function<void(bool)>& set) {
        drive(0.05, [&] { set(true); });
        drive(0.05, [&] { set(false); });
    }
    glm::vec2 centreOf(const std::string& path) {
        GameObject* found = nullptr;
        engine().forEachObject([&](GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            std::string p = o.name();
            for (const Transform* t = o.transform().parent(); t && p.size() < path.size(); t = t->parent())
                p = t->gameObject().name() + "/" + p;
            if (p.size() >= path.size() && p.compare(p.size() - path.size(), path.size(), path) == 0) found = &o;
        });
        if (!found) throw std::runtime_error("nothing shown at " + path);
        return uiFrameOf(*found)->screenRect().center();
    }
    float bodyX() const { return player_->playerBody->transform().localPosition().x; }

    GameData data_;
    GameManager* gm_ = nullptr;
    MyPlayer* player_ = nullptr;
};

TEST_F(Hands, TwoFingersHoldTheAcceleratorAndSteerAtOnce) {
    startRun(1);  // the manual buttons: nothing speeds the car up but the accelerator
    const float x0 = bodyX(), v0 = player_->speed;
    drive(1.5, [&] {
        Input::touchDown(1, centreOf("ManualControl/Controller Buttons/SpeedCar"));
        Input::touchDown(2, centreOf("ManualControl/Controller Buttons/LeftClick"));
    });
    EXPECT_TRUE(player_->isAcceleration);
    EXPECT_TRUE(player_->isLeftPress);
    EXPECT_GT(player_->speed, v0 + 15.f);
    EXPECT_LT(bodyX(), x0 - 3.f);

    // The steering finger lifts, the other keeps the pedal down.
    drive(0.1, [&] { Input::touchUp(2, centreOf("ManualControl/Controller Buttons/LeftClick")); });
    EXPECT_FALSE(player_->isLeftPress);
    EXPECT_TRUE(player_->isAcceleration);
}

// A finger lifted while its control is hidden (the revive's countdown, another scheme chosen on
// the pause panel) has still let go: the car must not go on steering or speeding by itself.
TEST_F(Hands, AFingerLiftedWhileItsControlIsHiddenLetsGoOfIt) {
    struct Case {
        const char* name;
        int scheme;
        const char* control;
        bool MyPlayer::*held;
        std::function<void(GameManager&)> hide, show;
    };
    const Case cases[] = {
        {"the revive's countdown", 0, "autoRaceControl/Controller Buttons/LeftClick", &MyPlayer::isLeftPress,
         [](GameManager& gm) {
             gm.playerhealthcount = 1;
             gm.HealthSystem();
             // The revive video paid out, as the ad controller hands it over.
             VorpexAdController::Instance->Option = 8;
             VorpexAdController::Instance->DelayRewarded();
         },
         [](GameManager&) {}},
        {"another scheme on the pause panel", 1, "ManualControl/Controller Buttons/SpeedCar", &MyPlayer::isAcceleration,
         [](GameManager& gm) {
             gm.PasueBtnClick();
             gm.ControlSet(0);  // while the first pause still waits for its panel
         },
         [](GameManager& gm) {
             gm.ControlSet(1);
             gm.ResumeBtn();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setInt("ControlSelection", c.scheme);
        Splash::Instance().gametype = Splash::Gametype::infinite;
        engine().loadSceneAsync(kGameplayScene);
        frames(2);
        gm_ = GameManager::instance.get();
        player_ = MyPlayer::Instance.get();
        seconds(0.5);
        ASSERT_TRUE(gm_->isGamePlayStart);
        const glm::vec2 at = centreOf(c.control);
        drive(0.2, [&] { Input::touchDown(1, at); });
        ASSERT_TRUE(player_->*c.held);
        c.hide(*gm_);
        drive(0.1);
        drive(0.1, [&] { Input::touchUp(1, at); });
        drive(1.5);
        c.show(*gm_);
        drive(5.0);  // the countdown runs out
        ASSERT_TRUE(gm_->isGamePlayStart);
        EXPECT_FALSE(player_->*c.held);
    }
}

TEST_F(Hands, TheAccelerometerSteersUnderTheTiltScheme) {
    startRun(2);
    const float x0 = bodyX();
    Input::setAccelerationX(0.8f);  // the phone's right edge dips
    drive(0.3);
    EXPECT_GT(player_->direction, 0.5f);
    drive(0.7);
    EXPECT_GT(bodyX(), x0 + 3.f);
    // Leaning the other way takes it back across the road.
    const float right = bodyX();
    Input::setAccelerationX(-0.8f);
    drive(0.3);
    EXPECT_LT(player_->direction, -0.5f);
    drive(1.2);
    EXPECT_LT(bodyX(), right - 6.f);
    // Level again: no steering.
    Input::setAccelerationX(0.f);
    drive(1.0);
    EXPECT_FLOAT_EQ(player_->direction, 0.f);
}

TEST_F(Hands, LosingFocusPausesTheRunAndTheSoundWhichAloneComesBack) {
    startRun(0);
    ASSERT_TRUE(gm_->isGamePlayStart);
    Input::setFocus(false);
    drive(1.5);  // the first pause of a launch waits a moment before its panel
    EXPECT_TRUE(gm_->isGamePause);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    EXPECT_TRUE(AudioListener::pause());

    Input::setFocus(true);
    drive(1.0);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy()) << "the player resumes, not the window";
    EXPECT_TRUE(gm_->isGamePause);

    // Losing focus again on the pause panel changes nothing but the sound.
    Input::setFocus(false);
    drive(0.5);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    Input::setFocus(true);
}

// A RETRY that brings up an interstitial loads the next run under it: that run is as unwatched
// as one the player leaves, and waits for them on its pause panel. Once per absence, though: a
// resume made while still away (a pad's Start with another window in front) holds.
TEST_F(Hands, ARunThatStartsWhileThePlayerIsAwayPausesOnceForThatAbsence) {
    Input::setCovered(true);
    startRun(0);
    drive(1.5);  // the first pause of a launch waits a moment before its panel
    EXPECT_TRUE(gm_->isGamePause);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    Input::setCovered(false);
    drive(0.5);
    EXPECT_TRUE(gm_->isGamePause) << "the player resumes, not the ad's end";

    gm_->ResumeBtn();
    Input::setFocus(false);
    drive(0.5);
    ASSERT_TRUE(gm_->isGamePause);
    gm_->ResumeBtn();
    drive(1.0);
    EXPECT_FALSE(gm_->isGamePause);
    EXPECT_TRUE(gm_->isGamePlayStart);
    Input::setFocus(true);
}

TEST_F(Hands, TheBackKeyPausesADrivenRunAndOnlyThat) {
    startRun(0);
    auto back = [&] { press([](bool down) { Input::setKey(Key::Escape, down); }); };
    back();
    back();  // again while the first pause waits for its panel: no second press
    EXPECT_FALSE(gm_->PausePanel->activeInHierarchy());
    drive(1.5);
    EXPECT_TRUE(gm_->isGamePause);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    back();  // on the pause panel it is not a resume
    drive(0.5);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    gm_->ResumeBtn();
    drive(0.5);
    ASSERT_TRUE(gm_->isGamePlayStart);
    back();  // the next pause opens at once
    EXPECT_TRUE(gm_->isGamePause);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
}

// Pulling the pad out loses the controls its player drives with: the run waits on its pause
// panel, and only a driven run pauses. Plugging one in changes nothing.
TEST_F(Hands, APadUnpluggedMidRunPausesItAndPluggingOneInDoesNot) {
    startRun(1);
    drive(0.2, [] { Input::setGamepadCount(2); });
    EXPECT_FALSE(gm_->isGamePause);
    drive(0.2, [] { Input::setGamepadCount(1); });  // one of two: still a loss
    drive(1.5);  // the first pause waits a second for its panel
    EXPECT_TRUE(gm_->isGamePause);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    drive(0.2, [] { Input::setGamepadCount(0); });  // already paused: nothing more
    drive(0.2, [] { Input::setGamepadCount(1); });
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    gm_->ResumeBtn();
    drive(0.5);
    ASSERT_FALSE(gm_->isGamePause);
    drive(0.5);
    EXPECT_FALSE(gm_->isGamePause);
    drive(0.2, [] { Input::setGamepadCount(0); });
    EXPECT_TRUE(gm_->isGamePause);
    Input::setGamepadCount(0);
}

// The revive offer holds the run: a pause opened under it would stay up over the revived run.
TEST_F(Hands, TheBackKeyAndLosingFocusLeaveTheReviveOfferAlone) {
    prefs().setInt("ControlSelection", 0);
    Splash::Instance().gametype = Splash::Gametype::infinite;
    engine().loadSceneAsync(kGameplayScene);
    frames(2);
    gm_ = GameManager::instance.get();
    seconds(0.5);
    ASSERT_TRUE(gm_->isGamePlayStart);
    gm_->playerhealthcount = 1;
    gm_->HealthSystem();
    ASSERT_TRUE(gm_->ReviveReward_Panel->activeInHierarchy());

    press([](bool down) { Input::setKey(Key::Escape, down); });
    drive(1.5);
    Input::setFocus(false);
    drive(1.5);
    Input::setFocus(true);
    drive(0.1);
    EXPECT_FALSE(gm_->PausePanel->activeInHierarchy());
    EXPECT_FALSE(gm_->isGamePause);
    EXPECT_TRUE(gm_->ReviveReward_Panel->activeInHierarchy());
}

// Start pauses a run and, on the pause panel, takes it on again, as RESUME does.
TEST_F(Hands, ThePadsStartPausesARunAndResumesIt) {
    startRun(0);
    auto start = [&] { press([](bool down) { Input::setPadButton(PadButton::Start, down); }); };
    start();
    drive(1.5);  // the first pause waits a second for its panel
    ASSERT_TRUE(gm_->isGamePause);
    ASSERT_TRUE(gm_->PausePanel->activeInHierarchy());
    start();
    EXPECT_FALSE(gm_->PausePanel->activeInHierarchy());
    drive(0.5);
    EXPECT_FALSE(gm_->isGamePause);
    EXPECT_TRUE(gm_->isGamePlayStart);
    start();  // and the next pause opens at once
    EXPECT_TRUE(gm_->isGamePause);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
}

// The keyboard's way to the buttons a desktop player would otherwise click: a press on the button
// itself, so a panel over it takes the key as it would take the click.
TEST_F(Hands, SpaceFiresTheNitroAndCChangesTheCameraUnlessAPanelCoversThem) {
    startRun(0);
    auto key = [&](Key k) { press([k](bool down) { Input::setKey(k, down); }); };
    const int camera = gm_->cameraCounter;
    key(Key::C);
    EXPECT_NE(gm_->cameraCounter, camera);
    key(Key::Space);
    EXPECT_FALSE(gm_->isBoosterActive) << "an empty gauge leaves the button shut";
    auto fillGauge = [&] {
        for (auto& fill : gm_->boosterfillimage) fill->setFillAmount(1.f);
        gm_->boosterNum = 1.f;
        gm_->boosterIncrement = 100.f;
        drive(0.05);
    };
    fillGauge();
    key(Key::Space);
    EXPECT_TRUE(gm_->isBoosterActive);
    drive(4.0);
    ASSERT_FALSE(gm_->isBoosterActive);

    fillGauge();
    gm_->PasueBtnClick();
    drive(1.5);
    ASSERT_TRUE(gm_->PausePanel->activeInHierarchy());
    const int paused = gm_->cameraCounter;
    key(Key::Space);
    key(Key::C);
    EXPECT_FALSE(gm_->isBoosterActive);
    EXPECT_EQ(gm_->cameraCounter, paused);
}

TEST_F(Hands, LosingFocusDuringTheBriefingLeavesItOpen) {
    prefs().setInt("ControlSelection", 0);
    Splash::Instance().gametype = Splash::Gametype::Mission;
    engine().loadSceneAsync(kGameplayScene);
    frames(3);
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.levelDescription->activeInHierarchy());
    Input::setFocus(false);
    drive(1.5);
    Input::setFocus(true);
    drive(0.2);
    EXPECT_TRUE(gm.levelDescription->activeInHierarchy());
    EXPECT_FALSE(gm.PausePanel->activeInHierarchy());
}

}  // namespace
}  // namespace rb::scenes
