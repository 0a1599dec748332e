// The menu's interstitial points, its cross-promotion and its analytics events on the real scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/art.h"
#include "game/ads/in_house_ads_button.h"
#include "game/ads/inhouse_ad_slider.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/menus/car_selection.h"
#include "game/menus/car_specification.h"
#include "platform/services/analytics.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/menu_fixture.h"
#include "support/stub_ad_network.h"

namespace rb::scenes::test {
namespace {

using namespace rb::game;

class MenuAdsTest : public MenuFixture {
protected:
    MenuAdsTest() {
        net.rewardedReady = true;  // every video pays at once
        VorpexAdController::setNetwork(&net);
    }
    ~MenuAdsTest() override { VorpexAdController::setNetwork(nullptr); }
    std::vector<std::string> events() const {
        return dynamic_cast<const MemoryAnalytics&>(AnalyticsService::current()).events;
    }
    const PromotedGame& game(std::size_t i) const { return data_.settings.links.otherGames.at(i); }
    rb::test::StubAdNetwork net;
};

TEST_F(MenuAdsTest, EveryFourthPressOfTheButtonsThatLeadTowardsARunShowsAnInterstitialAndBackButtonsNeverCount) {
    prefs().setInt("Initt", 2);  // play opens the mode panel
    openMenu();
    struct Press {
        const char* path;
        bool counts;
    };
    // Through every counted button of the menu, the run's start last.
    const Press presses[] = {
        {"MainMenuPanel/PlayBtnClick", true},       {"ModePanel/ModeBackButton", false},
        {"MainMenuPanel/GarageBtn", true},          {"Spec_0/Card/PlayBtnClick", true},  // SELECT
        {"ModePanel/EndlessModeButton", true},      {"EndlessTrackPanel/OnModeSelect_1", false},
        {"EndlessTrackPanel/EndlessContinueButton", true}, {"EnvironmentSelectionPanel/EndlessEnvBackButton", false},
        {"EndlessTrackPanel/EndlessBackButton", false}, {"ModePanel/ChallangeModeButton", true},
        {"ChallangeLevelsPanel/ChallangeBackButton", false}, {"ModePanel/CareerModeButton", true},
        {"MissionLevelsPanel/NextScene", true},
    };
    int counted = 0;
    for (const Press& p : presses) {
        SCOPED_TRACE(p.path);
        click(p.path);
        seconds(0.3);
        counted += p.counts ? 1 : 0;
        EXPECT_EQ(VorpexAdController::Instance->AdsCounter, counted % 4);
        EXPECT_EQ(net.interstitials, counted / 4);
    }
    EXPECT_EQ(counted, 8);
    for (const std::string& e : errors()) EXPECT_EQ(e, "Scroll");  // the mission list's own line
}

TEST_F(MenuAdsTest, TheLoadingCoversShowAnInterstitialTellTheSwitchAndGo) {
    openMenu();
    MainMenuScript& m = menu();
    // The exit cover on the fourth counted exit request; the other has no opener of its own.
    for (int i = 0; i < 3; ++i) m.exitCounter();
    EXPECT_FALSE(shown(m.AdLoadingPanel));
    m.exitCounter();
    frames(1);
    EXPECT_TRUE(shown(m.AdLoadingPanel));
    EXPECT_EQ(net.interstitials, 1);
    EXPECT_EQ(log_->count("Showing interstitial ad..."), 1);  // the remote switch heard of it
    m.Loading_Ad_Panel->setActive(true);
    EXPECT_EQ(net.interstitials, 2);
    EXPECT_EQ(log_->count("Showing interstitial ad..."), 2);
    seconds(0.7);
    EXPECT_FALSE(shown(m.AdLoadingPanel));
    EXPECT_FALSE(shown(m.Loading_Ad_Panel));
}

TEST_F(MenuAdsTest, TheHomePanelsCornersPromoteTheMakersGamesAndTheExitPanelLinksToThem) {
    ASSERT_EQ(data_.settings.links.otherGames.size(), 4u);
    openMenu();
    auto& promo = *find("MainMenuPanel/InHouseAdsButton")->getComponent<InHouseAdsButton>();
    auto& slider = *find("OurGames/InhouseAdSlider")->getComponent<InhouseAdSlider>();
    auto showing = [&](std::size_t i) {
        EXPECT_EQ(promo.GameName->text, game(i).name);
        EXPECT_EQ(promo.nonAnimatingImage->sprite, art::sprite(game(i).picture));
    };
    auto opens = [&](const char* path, const std::string& url) {
        log_.sink().clear();
        click(path);
        EXPECT_TRUE(log_->contains("Open link: " + url)) << path;
    };
    // The two corners open on different games: the button on the first, the slider half-way.
    showing(0);
    EXPECT_EQ(slider.firstImage->sprite, art::sprite(game(2).picture));
    opens("OurGames/InhouseAdSlider/OpenGameLink", game(2).link);
    seconds(3.1);
    showing(1);
    opens("MainMenuPanel/InHouseAdsButton", game(1).link);
    seconds(2.0);  // five seconds in: the next game slides in on the other picture
    EXPECT_EQ(slider.secondImage->sprite, art::sprite(game(3).picture));
    opens("OurGames/InhouseAdSlider/OpenGameLink", game(3).link);

    // Back from the garage, the button starts again from the first game.
    click("MainMenuPanel/GarageBtn");
    seconds(0.3);
    click("Spec_0/BackBtnClick");
    showing(0);

    menu().firstexitad();
    opens("ExitPanel/Link1click", data_.settings.links.makerGames);
    opens("ExitPanel/Link2Click", data_.settings.links.featuredGame);
}

TEST_F(MenuAdsTest, PurchasesVideosAndStoreOpeningsGoToAnalyticsInOrderAndOnlyWhenTheyHappen) {
    openMenu();
    // The coin store and its three videos, each paid.
    click("MainMenuPanel/ShopButton");
    click("RewardedAd500Coins");
    seconds(0.5);
    click("rewrad_panel_1000/RewardGotIt");
    click("RewardedAd300Coins");
    seconds(0.5);
    click("reward_panel_2000/RewardGotIt");
    seconds(1.5);  // the quick offer comes up
    click("rewardedinter_panel/RewardedBtnClick");
    seconds(0.5);
    click("rewrad_panel_1000/RewardGotIt");
    click("GemStore");
    click("GemsStorePanel/BackBtnClick");
    click("StorePanel/BackBtnClick");
    ASSERT_EQ(GameStats::CoinCount(), 5000 + 1000 + 2000 + 1000);

    // The garage: a purchase with coins, one short of coins (the store opens, nothing bought), one
    // with gems, and a car won with videos.
    click("MainMenuPanel/GarageBtn");
    seconds(0.3);
    CarSelection& garage = *CarSelection::Instance;
    garage.CarChangeByBtnClick(1);
    click("Spec_1/Card/PurchaseWithCoins");
    garage.CarChangeByBtnClick(2);
    GameStats::CoinCount(19999);
    click("Spec_2/Card/PurchaseWithCoins");
    click("StorePanel/BackBtnClick");
    garage.CarChangeByBtnClick(3);
    GameStats::GemsCount(60);
    click("Spec_3/Card/PurchaseWithCoins");
    garage.CarChangeByBtnClick(2);
    for (int i = 0; i < 5; ++i) {
        click("Spec_2/Card/ClickRewaredvideoForCar");
        seconds(0.5);
    }
    ASSERT_TRUE(CarSpecification::owned(2));

    const std::vector<std::string> expected = {
        "app_start",
        "1-coin_store_open",
        "1-coins_1000_video", "1-coins_1000_earned",
        "1-coins_2000_video", "1-coins_2000_earned",
        "1-coins_offer_video", "1-coins_1000_earned",
        "1-gem_store_open",
        "1-car_bought_coins_1",
        "1-coin_store_open",  // short of coins for car 2
        "1-car_bought_gems_3",
        "1-car_video_2", "1-car_video_2", "1-car_video_2", "1-car_video_2", "1-car_video_2",
        "1-car_unlocked_video_2",
    };
    EXPECT_EQ(events(), expected);
    // The controller reports each paid video at error level; nothing else went wrong.
    for (const std::string& e : errors()) EXPECT_EQ(e, "The reward ad earned.......");
}

}  // namespace
}  // namespace rb::scenes::test
