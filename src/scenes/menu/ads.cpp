// The menu's ad points, cross-promotion and analytics, laid over the screens the other parts made.
#include <string>

#include "game/ads/analytics_manager.h"
#include "game/ads/counts_ads.h"
#include "game/ads/in_house_ads_button.h"
#include "game/ads/in_house_game_links.h"
#include "game/ads/inhouse_ad_slider.h"
#include "game/menus/car_selection.h"
#include "game/menus/car_specification.h"
#include "game/menus/main_menu_script.h"
#include "game/profile/game_stats.h"
#include "scenes/ads/ads_kit.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;
using KorrinPkg::AnalyticsManager;

namespace {

GameObject& panelNamed(Menu& m, const std::string& name) {
    Transform* t = m.canvas.find(name);
    if (!t) throw MissingReference("No panel \"" + name + "\" on the menu's canvas");
    return t->gameObject();
}

}  // namespace

void buildAdsAndServices(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript& g = m.menu;
    GameObject& home = *g.MainMenuPanel;
    GameObject& modes = *g.ModePanel;
    GameObject& store = *g.StorePanel;
    GameObject& gemStore = panelNamed(m, "GemsStorePanel");
    CarSelection& garage = *g.CarSelectionPanel->getComponent<CarSelection>();
    std::vector<CarSpecification*> cards;
    for (const Handle<GameObject>& card : garage.specifications) cards.push_back(card->getComponent<CarSpecification>());

    // Interstitials: every fourth press of the buttons that lead on towards a run (one count with
    // the run's own counted buttons); the back buttons never count. The two loading covers show
    // one each time they open, and the remote switch hears of them.
    for (const char* name : {"PlayBtnClick", "GarageBtn"}) buttonUnder(home, name).gameObject().addComponent<CountsAds>();
    for (const char* name : {"CareerModeButton", "EndlessModeButton", "ChallangeModeButton"})
        buttonUnder(modes, name).gameObject().addComponent<CountsAds>();
    buttonUnder(*g.EndlessTrackPanel, "EndlessContinueButton").gameObject().addComponent<CountsAds>();
    buttonUnder(*g.MissionLevelsPanel, "NextScene").gameObject().addComponent<CountsAds>();
    for (CarSpecification* card : cards) card->playBtnActive->addComponent<CountsAds>();  // SELECT
    for (GameObject* cover : {g.AdLoadingPanel.get(), g.Loading_Ad_Panel.get()})
        relay(*cover).events.onEnable.add(adShownCall());

    // Cross-promotion: the bottom corners of the home panel, beside garage and settings, as two
    // matching cards: a button that shows the maker's games in turn with their names, and a
    // slider over "OUR GAMES". The exit panel offers the maker's page and the featured game to a
    // player about to leave.
    Transform& H = home.transform();
    const Place corner{{0.f, 0.f}, {190.f, 250.f}, {110.f, 150.f}};
    InHouseAdsButton& promo = promotionButton(ui, H, corner, m.data);
    promo.GameName->color = glm::vec4(1.f);  // on the menu's blue
    promo.GameName->wrap = false;            // one line, like the label on the other card
    Image& card = ui.image("OurGames", H, {{1.f, 0.f}, corner.size, {-corner.offset.x, corner.offset.y}}, "button", kMenuBlue);
    // The slider's pictures lie where the button's picture lies on its card.
    const RectTransform& picture = *promo.nonAnimatingImage->gameObject().getComponent<RectTransform>();
    InhouseAdSlider& slider =
        promotionSlider(ui, card.transform(), {picture.anchorMin, picture.sizeDelta, picture.anchoredPosition}, m.data);
    // Half-way down the list, so that the two corners open on different games.
    slider.currentAdNo = static_cast<int>(slider.inhouseads.size() / 2);
    Text& label = ui.text("Label", card.transform(), {{0.5f, 0.f}, {corner.size.x - 20.f, 56.f}, {0.f, 38.f}}, "OUR GAMES", 30);
    label.wrap = false;
    label.bestFit = true;
    GameObject& exit = *g.ExitPanel;
    auto& links = exit.addComponent<InHouseGameLinks>();
    links.link1 = m.data.settings.links.makerGames;
    links.link2 = m.data.settings.links.featuredGame;
    InHouseGameLinks* l = &links;
    ui.text("TryOurGames", exit.transform(), {{0.5f, 0.5f}, {1000.f, 60.f}, {0.f, -250.f}}, "BEFORE YOU GO, TRY OUR OTHER GAMES", 40);
    ui.button("Link1click", exit.transform(), {{0.5f, 0.5f}, {360.f, 100.f}, {-230.f, -350.f}}, "MORE GAMES",
              [l] { l->Link1click(); });
    ui.button("Link2Click", exit.transform(), {{0.5f, 0.5f}, {360.f, 100.f}, {230.f, -350.f}}, "TRY THIS",
              [l] { l->Link2Click(); });

    // Analytics: the stores opening, car purchases by currency and car, the car videos asked for
    // and the cars they unlock, and the coin videos asked for and paid.
    auto& am = m.s.createObject("AnalyticsManager").addComponent<AnalyticsManager>();
    trackOpening(store, am, "coin_store_open");
    trackOpening(gemStore, am, "gem_store_open");
    for (CarSpecification* card : cards) {
        const std::string car = std::to_string(card->CarID);
        // Coins win over gems when a car is marked with both, as the purchase does.
        const std::string bought = std::string("car_bought_") + (card->purchaseWithCoin ? "coins_" : "gems_") + car;
        // The buy button is only shown while the car is not owned, so owning it after the press
        // means this press bought it; a short balance opens a store instead.
        Handle<CarSpecification> spec(*card);
        Handle<AnalyticsManager> tracker(am);
        card->coinbtnActive->getComponent<Button>()->onClick.add([spec, tracker, bought] {
            if (spec && tracker && CarSpecification::owned(spec->CarID)) tracker->GameplayEvent(bought);
        });
        trackClicks(*card->rewardVideoBtn->getComponent<Button>(), am, "car_video_" + car);
    }
    // The notice opens on the video that unlocks the shown car, which has just become the current one.
    relay(*garage.reward_panel).events.onEnable.add([tracker = Handle<AnalyticsManager>(am)] {
        if (tracker) tracker->GameplayEvent("car_unlocked_video_" + std::to_string(GameStats::CurrentCar()));
    });
    trackClicks(buttonUnder(store, "RewardedAd500Coins"), am, "coins_1000_video");
    trackClicks(buttonUnder(store, "RewardedAd300Coins"), am, "coins_2000_video");
    trackClicks(buttonUnder(store, "RewardedBtnClick"), am, "coins_offer_video");
    trackOpening(*g.rewrad_panel_1000, am, "coins_1000_earned");
    trackOpening(*g.reward_panel_2000, am, "coins_2000_earned");
}

}  // namespace rb::scenes
