// Interstitial placements: the click counter over several buttons, the pause count kept in the
// profile across launches, the every-opening placement and the self-hiding loading cover.
#include <gtest/gtest.h>

#include <limits>

#include "game/ads/counts_ads.h"
#include "game/ads/gp_ads.h"
#include "game/ads/loading_ad.h"
#include "game/ads/pauseads.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/game_fixture.h"
#include "platform/adnet/test_ad_network.h"
#include "platform/ui/button.h"
#include "support/stub_ad_network.h"

namespace rb::game {
namespace {

class PlacementsTest : public rb::test::GameFixture {
protected:
    PlacementsTest() { VorpexAdController::setNetwork(&net); }
    ~PlacementsTest() override { VorpexAdController::setNetwork(nullptr); }

    VorpexAdController& controller() {
        return engine().createObject("VorpexAdController").addComponent<VorpexAdController>();
    }
    Button& countedButton(const std::string& name) {
        GameObject& o = engine().createObject(name);
        Button& b = o.addComponent<Button>();
        o.addComponent<CountsAds>();
        return b;
    }
    GameObject& panel(const std::string& name) {
        GameObject& o = engine().createObject(name);
        o.setActive(false);
        return o;
    }

    rb::test::StubAdNetwork net;
};

TEST_F(PlacementsTest, EveryFourthClickOverAllCountedButtonsShowsOneInterstitial) {
    VorpexAdController& ads = controller();
    Button& a = countedButton("PlayBtn");
    Button& b = countedButton("GarageBtn");
    Button* clicks[] = {&a, &b, &a, &b};
    for (int i = 0; i < 3; ++i) clicks[i]->onClick.invoke();
    EXPECT_EQ(net.interstitials, 0);
    EXPECT_EQ(ads.AdsCounter, 3);
    clicks[3]->onClick.invoke();
    EXPECT_EQ(net.interstitials, 1);
    EXPECT_EQ(ads.AdsCounter, 0);

    // An earned reward lowers a count of two to one: the ad comes on the third click after it.
    a.onClick.invoke();
    a.onClick.invoke();
    ads.OnRewardedVideoComplete();
    EXPECT_EQ(ads.AdsCounter, 1);
    for (int i = 0; i < 2; ++i) b.onClick.invoke();
    EXPECT_EQ(net.interstitials, 1);
    b.onClick.invoke();
    EXPECT_EQ(net.interstitials, 2);

    // No ad ready at the fourth click: the turn is lost all the same.
    net.interstitialReady = false;
    for (int i = 0; i < 4; ++i) a.onClick.invoke();
    EXPECT_EQ(ads.AdsCounter, 0);
    EXPECT_EQ(net.interstitials, 2);
}

TEST_F(PlacementsTest, ClicksWithoutAControllerOrWithoutAButtonChangeNothing) {
    Button& a = countedButton("PlayBtn");
    for (int i = 0; i < 5; ++i) a.onClick.invoke();
    EXPECT_EQ(net.interstitials, 0);
    EXPECT_EQ(log_->lines().size(), 0u);

    VorpexAdController& ads = controller();
    GameObject& bare = engine().createObject("Label");
    bare.addComponent<CountsAds>();  // nothing to hear: does nothing at all
    EXPECT_EQ(ads.AdsCounter, 0);
}

TEST_F(PlacementsTest, PauseCountSurvivesALaunchAndShowsOnEverySecondOpening) {
    prefs().setInt("Puasee", 1);  // left by an earlier launch
    controller();
    GameObject& pause = panel("PausePanel");
    pause.addComponent<pauseads>();
    pause.setActive(true);
    EXPECT_EQ(net.interstitials, 1);
    EXPECT_EQ(prefs().getInt("Puasee"), 0);

    const int expected[] = {1, 2, 2, 3};  // interstitials after each further opening
    for (int shown : expected) {
        pause.setActive(false);
        pause.setActive(true);
        EXPECT_EQ(net.interstitials, shown);
    }
    EXPECT_EQ(prefs().getInt("Puasee"), 0);
}

TEST_F(PlacementsTest, APauseCountAtItsLimitShowsTheAdInsteadOfWrappingRound) {
    prefs().setInt("Puasee", std::numeric_limits<int>::max());  // edited by hand
    controller();
    GameObject& pause = panel("PausePanel");
    pause.addComponent<pauseads>();
    pause.setActive(true);
    EXPECT_EQ(net.interstitials, 1);
    EXPECT_EQ(prefs().getInt("Puasee"), 0);
}

TEST_F(PlacementsTest, PauseCountWithoutAControllerKeepsTryingOnTheNextOpening) {
    GameObject& pause = panel("PausePanel");
    pause.addComponent<pauseads>();
    pause.setActive(true);
    pause.setActive(false);
    pause.setActive(true);
    EXPECT_EQ(prefs().getInt("Puasee"), 2);
    EXPECT_TRUE(log_->containsSubstring("has not been assigned"));

    controller();
    pause.setActive(false);
    pause.setActive(true);
    EXPECT_EQ(net.interstitials, 1);
    EXPECT_EQ(prefs().getInt("Puasee"), 0);
}

TEST_F(PlacementsTest, AnOpeningPlacementWithALoadingCoverHidesItself0_6sLater) {
    controller();
    GameObject& cover = panel("Loading_Ad_Panel");
    cover.addComponent<GpAds>();
    cover.addComponent<Loading_ad>();
    cover.setActive(true);
    EXPECT_EQ(net.interstitials, 1);
    seconds(0.55);
    EXPECT_TRUE(cover.activeSelf());
    seconds(0.1);
    EXPECT_FALSE(cover.activeSelf());

    // With the game clock stopped the cover stays up.
    Time::setTimeScale(0.f);
    cover.setActive(true);
    EXPECT_EQ(net.interstitials, 2);
    seconds(5);
    EXPECT_TRUE(cover.activeSelf());
    Time::setTimeScale(1.f);
    seconds(0.65);
    EXPECT_FALSE(cover.activeSelf());
}

// The desktop test network's interstitial is a full-screen ad that, headless, closes by itself.
TEST_F(PlacementsTest, TheTestNetworksInterstitialComesUpAndClosesByItselfHeadless) {
    TestAdNetwork testNet({.fill = true, .loadDelaySeconds = 0.2, .videoLengthSeconds = 1});
    VorpexAdController::setNetwork(&testNet);
    controller();
    seconds(1.5);  // initialised, interstitial loaded
    ASSERT_TRUE(testNet.isInterstitialReady());
    GameObject& opening = panel("lvlCompletePanel");
    opening.addComponent<GpAds>();
    opening.setActive(true);
    frames(2);
    ASSERT_TRUE(testNet.shownAd().has_value());
    EXPECT_EQ(testNet.shownAd()->kind, TestAdNetwork::Kind::Interstitial);
    seconds(1.2);
    EXPECT_FALSE(testNet.shownAd().has_value());
    EXPECT_TRUE(log_->contains("The interstitial ad is shown."));
    EXPECT_TRUE(log_->contains("The interstitial ad closed."));
    VorpexAdController::setNetwork(&net);
}

}  // namespace
}  // namespace rb::game
