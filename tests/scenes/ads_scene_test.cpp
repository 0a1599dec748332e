// The ad points, the remote switch and the analytics relays as the real scenes place them.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/ads/remote_server_ads.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "platform/services/analytics.h"
#include "platform/ui/button.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"
#include "support/stub_ad_network.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

// Each test starts with the first scene of the real build list loaded and one frame run, with a
// stub in place of the ad network. The stub counts interstitials, so tests check ads by how far
// `net.interstitials` has moved.
class AdsSceneTest : public test::GameFixture {
protected:
    AdsSceneTest() {
        // Set before the scene loads, so whatever the boot scene asks for already goes to the
        // stub.
        VorpexAdController::setNetwork(&net);
        enablePhysics(configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(buildList(data_));
        engine().loadSceneNow(0);
        frames(1);
    }
    // `net` is a member and dies right after this body, so the controller must let go of its
    // pointer here.
    ~AdsSceneTest() override { VorpexAdController::setNetwork(nullptr); }
    // Can be called again from inside a run. The two frames let the load finish before `instance`
    // is read, so it is the new scene's manager; a reference from an earlier call should not be
    // used afterwards.
    GameManager& startRun() {
        engine().loadSceneAsync(kGameplayScene);
        frames(2);
        GameManager& gm = *GameManager::instance;
        if (gm.levelDescription->activeInHierarchy()) gm.LvlDesSkipCallback();
        frames(30);
        return gm;
    }
    // `name` must be a child of `panel` that carries a Button: neither lookup is checked.
    Button& button(GameObject& panel, const std::string& name) {
        return *panel.transform().find(name)->gameObject().getComponent<Button>();
    }
    // Returns the live list, which grows as the run goes on. The cast throws if another analytics
    // service is current.
    const std::vector<std::string>& events() {
        return dynamic_cast<MemoryAnalytics&>(AnalyticsService::current()).events;
    }

    rb::test::StubAdNetwork net;
    GameData data_;
};

TEST_F(AdsSceneTest, TheBootSceneFetchesTheSwitchAndTheRunPlacesItsInterstitials) {
    ASSERT_TRUE(RemoteServerAds::instance);
    EXPECT_TRUE(log_->contains("Full API URL: " + data_.settings.adStatusBaseUrl + device_.package));
    EXPECT_EQ(events().front(), "app_start");

    GameManager& gm = startRun();
    GameObject& pause = *gm.PausePanel;
    pause.setActive(true);  // the first opening counts one
    EXPECT_EQ(net.interstitials, 0);
    pause.setActive(false);
    pause.setActive(true);  // the second shows
    EXPECT_EQ(net.interstitials, 1);
    EXPECT_TRUE(log_->contains("Showing interstitial ad..."));  // the switch heard about it

    // Presses of the counted buttons add up to one interstitial in four; others do not count.
    button(pause, "ControlSet").onClick.invoke();
    EXPECT_EQ(VorpexAdController::Instance->AdsCounter, 0);
    // `invoke()` calls the listeners directly, so the panel need not be open for each press. The
    // fourth press takes the interstitials from 1 to 2 and the counter back to 0.
    for (int i = 0; i < 4; ++i) button(pause, "ResumeBtn").onClick.invoke();
    EXPECT_EQ(net.interstitials, 2);
    EXPECT_EQ(VorpexAdController::Instance->AdsCounter, 0);
}

TEST_F(AdsSceneTest, HomeFromAResultRaisesTheLoadingCoverAndTheRunsEventsGoOut) {
    GameManager& gm = startRun();
    gm.WaitForEnd();
    frames(5);
    button(*gm.lvlCompletePanel, "GotoHomeCallBack").onClick.invoke();
    Handle<GameObject> cover = engine().find("Loading_Ad_Panel");
    ASSERT_TRUE(cover);
    EXPECT_EQ(net.interstitials, 1);
    seconds(0.65);
    // The handle is tested first because the cover may already be destroyed along with its scene.
    EXPECT_FALSE(cover && cover->activeSelf());  // hidden by itself, or gone with the run
    while (engine().activeScene().name() != kMenuScene && Time::frameCount() < 2000) frames(1);
    // The whole list is compared, from boot to menu, so an extra, missing or reordered event
    // fails.
    const std::vector<std::string> expected = {"app_start", "1-mission_start", "1-level_complete", "1-mission_end"};
    EXPECT_EQ(events(), expected);
}

TEST_F(AdsSceneTest, ARevivesOfferIsDeclinedOnlyWhenTheRunFailsUnderIt) {
    Splash::Instance().gametype = Gametype::infinite;
    struct Case {
        const char* name;
        std::function<void(GameManager&)> answer;
        std::vector<std::string> expected;  // from the offer on
    } cases[] = {
        {"no thanks",
         [this](GameManager& gm) { button(*gm.ReviveReward_Panel, "CancelAdForRevive").onClick.invoke(); },
         {"1-revive_offer", "1-revive_declined", "1-level_fail"}},
        {"the countdown runs out", [this](GameManager&) { seconds(8.5); },
         {"1-revive_offer", "1-revive_declined", "1-level_fail"}},
        // The video is earned; NO THANKS before its revive arrives is not heard, and the run goes on.
        {"no thanks while the earned revive is on its way",
         [this](GameManager& gm) {
             // This stays set for any case added after this one, as all cases share `net`.
             net.rewardedReady = true;
             button(*gm.ReviveReward_Panel, "WatchAdToRevive").onClick.invoke();
             button(*gm.ReviveReward_Panel, "CancelAdForRevive").onClick.invoke();
             seconds(1.0);
             EXPECT_FALSE(gm.isGameOver);
         },
         {"1-revive_offer", "1-revive_video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = startRun();
        // Taken after the run has started, to leave out its opening events and those of earlier
        // cases. It is an index because new events may reallocate the vector and invalidate an
        // iterator: with 5 events before, the comparison starts at the sixth.
        const std::size_t before = events().size();
        gm.playerhealthcount = 1;
        gm.HealthSystem();  // the last heart: the offer opens
        c.answer(gm);
        frames(2);
        EXPECT_EQ(std::vector<std::string>(events().begin() + static_cast<std::ptrdiff_t>(before), events().end()), c.expected);
    }
}

}  // namespace
}  // namespace rb::scenes
