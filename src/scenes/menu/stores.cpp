#include <string>

#include "game/menus/gems_store_script.h"
#include "game/menus/gold_store_script.h"
#include "game/menus/main_menu_script.h"
#include "scenes/ads/ads_kit.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {

// An offer: what it pays and the button that plays the video for it.
void offer(Menu& m, Transform& P, const std::string& button, const std::string& amount, float x,
           std::function<void()> watch) {
    GameObject& card = m.ui.element("Offer", P, {{0.5f, 0.5f}, {560.f, 420.f}, {x, 10.f}});
    auto& img = card.addComponent<Image>();
    img.sprite = art::sprite("card");
    img.color = {0.1f, 0.14f, 0.22f, 0.95f};
    Transform& C = card.transform();
    m.ui.image("Icon", C, {{0.5f, 1.f}, {120.f, 120.f}, {0.f, -90.f}}, "coin");
    m.ui.text("Amount", C, {{0.5f, 1.f}, {500.f, 90.f}, {0.f, -205.f}}, amount, 64, kYellow);
    m.ui.button(button, C, {{0.5f, 0.f}, {440.f, 110.f}, {0.f, 80.f}}, "WATCH VIDEO", std::move(watch));
}

// A notice that coins came in, with the button that closes it and shows the new balance.
GameObject& rewardPanel(Menu& m, const std::string& name, const std::string& message, GoldStoreScript& store) {
    // On a card of its own: over the bare dimmed store its words ran into the offers' own.
    GameObject& panel = notice(m, m.canvas, name, message, {900.f, 600.f});
    m.ui.image("Icon", panel.transform(), {{0.5f, 0.5f}, {140.f, 140.f}, {0.f, 40.f}}, "coin");
    GameObject* p = &panel;
    GoldStoreScript* s = &store;
    m.ui.button("RewardGotIt", panel.transform(), {{0.5f, 0.5f}, {320.f, 120.f}, {0.f, -170.f}}, "OK", [p, s] {
        p->setActive(false);
        s->AfterRewardGive();
        s->BackBtnClick();
    });
    return panel;
}

}  // namespace

void buildStores(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript* g = &m.menu;

    GameObject& coinStore = menuPanel(m, "StorePanel", "COIN STORE");
    g->StorePanel = &coinStore;
    Transform& S = coinStore.transform();
    auto& store = coinStore.addComponent<GoldStoreScript>();
    GoldStoreScript* st = &store;
    // Leaving refreshes every coin display and shows the home panel; a garage that opened the
    // store is still open over it, the settings are not.
    backButton(m, S, "BackBtnClick", [st, g] {
        st->BackBtnClick();
        g->ShopCancelButton();
        g->backbtn();
    });
    store.totalCoins = &balance(m, S, "totalCoins", {{1.f, 1.f}, {340.f, 90.f}, {-200.f, -80.f}}, false);
    offer(m, S, "RewardedAd500Coins", "+1000 COINS", -330.f, [g] { g->RewardedAd500Coins(); });
    offer(m, S, "RewardedAd300Coins", "+2000 COINS", 330.f, [g] { g->RewardedAd300Coins(); });
    // A quick offer that pops up below the others a moment after the store opens.
    GameObject& quick = ui.element("rewardedinter_panel", S, {{0.5f, 0.f}, {1300.f, 130.f}, {0.f, 110.f}}, false);
    store.rewardedinter_panel = &quick;
    auto& qi = quick.addComponent<Image>();
    qi.sprite = art::sprite("card");
    qi.color = {0.2f, 0.16f, 0.05f, 0.95f};
    Text& q = ui.text("Label", quick.transform(), {{0.f, 0.5f}, {560.f, 110.f}, {310.f, 0.f}}, "FREE COINS NOW!", 44, kYellow);
    q.alignment = TextAnchor::MiddleLeft;
    ui.button("RewardedBtnClick", quick.transform(), {{1.f, 0.5f}, {300.f, 100.f}, {-420.f, 0.f}}, "WATCH",
              [st] { st->RewardedBtnClick(); });
    GameObject* qp = &quick;
    ui.button("NoThanks", quick.transform(), {{1.f, 0.5f}, {220.f, 100.f}, {-140.f, 0.f}}, "LATER",
              [qp] { qp->setActive(false); });

    GameObject& gemStore = menuPanel(m, "GemsStorePanel", "GEM STORE");
    Transform& GS = gemStore.transform();
    auto& gems = gemStore.addComponent<GemsStoreScript>();
    GemsStoreScript* gm = &gems;
    GameObject* gp = &gemStore;
    backButton(m, GS, "BackBtnClick", [gm, gp] {
        gm->BackBtnClick();
        gp->setActive(false);
    });
    gems.totalCoins = &balance(m, GS, "totalCoins", {{0.5f, 0.5f}, {300.f, 110.f}, {0.f, 120.f}}, true);
    ui.text("Note", GS, {{0.5f, 0.5f}, {1300.f, 80.f}, {0.f, -20.f}}, "Gem packs are not on sale yet.", 44);
    ui.text("Hint", GS, {{0.5f, 0.5f}, {1300.f, 80.f}, {0.f, -100.f}},
            "Your gems buy the fastest cars in the garage.", 36);
    auto openGems = [gm, gp] {
        gp->setActive(true);
        gm->AfterRewardGive();
    };
    ui.button("GemStore", S, {{1.f, 1.f}, {300.f, 100.f}, {-200.f, -190.f}}, "GEMS", openGems);
    m.getGems->onClick.add(openGems);
    // The store shows the balance whenever it opens, from the home panel, the settings or a
    // purchase short of coins.
    relay(coinStore).events.onEnable.add([st] { st->AfterRewardGive(); });

    // Over everything but the loading screens: the notices of a granted coin video.
    g->rewrad_panel_1000 = &rewardPanel(m, "rewrad_panel_1000", "+1000 COINS!", store);
    g->reward_panel_2000 = &rewardPanel(m, "reward_panel_2000", "+2000 COINS!", store);
}

}  // namespace rb::scenes
