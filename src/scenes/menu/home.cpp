#include <string>

#include "game/menus/main_menu_script.h"
#include "game/menus/play_button_animation.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

// The home panel lies over the showroom: the chosen car stands in the middle, between the
// arrows that browse the other cars; play, garage and settings along the bottom, leaving the
// bottom corners to the maker's other games (ads.cpp); the balances and the store at the top
// right; the exit at the top left; links down both sides.
void buildHome(Menu& m) {
    MainMenuScript* g = &m.menu;
    UiBuilder& ui = m.ui;
    GameObject& home = ui.fill("MainMenuPanel", m.canvas);
    g->MainMenuPanel = &home;
    Transform& H = home.transform();

    ui.button("ExitButton", H, {{0.f, 1.f}, {110.f, 110.f}, {85.f, -80.f}}, "X", [g] { g->ExitButton(); });
    Text& title = ui.text("Title", H, {{0.f, 1.f}, {760.f, 130.f}, {560.f, -80.f}}, "ROADBLAZE", 96, kYellow);
    title.alignment = TextAnchor::MiddleLeft;
    buildTopBar(m, H);
    Button& store = ui.button("ShopButton", H, {{1.f, 1.f}, {300.f, 110.f}, {-170.f, -200.f}}, "STORE", [g] {
        g->ShopButton();
        g->ShopPanel();
    });
    g->storButton = &store;
    GameObject& icon = ui.image("StoreIcon", store.transform(), {{0.f, 0.5f}, {90.f, 90.f}, {-55.f, 0.f}}, "store_icon")
                           .gameObject();
    g->StoreIcon = &icon;

    // Links: the store pages down the left, the maker's social pages down the right.
    struct Link {
        const char* name;
        const char* label;
        void (MainMenuScript::*open)();
    };
    const Link left[] = {{"RateUsButton", "RATE US", &MainMenuScript::RateUsButton},
                         {"MoreGames", "MORE GAMES", &MainMenuScript::MoreGames},
                         {"PrivacyPolicy", "PRIVACY", &MainMenuScript::PrivacyPolicy},
                         {"FeaturedGame", "NEW GAME", &MainMenuScript::FeaturedGame}};
    const Link right[] = {{"Youtube", "YOUTUBE", &MainMenuScript::Youtube},
                          {"Facebook", "FACEBOOK", &MainMenuScript::Facebook},
                          {"Instagram", "INSTAGRAM", &MainMenuScript::Instagram},
                          {"Twitter", "TWITTER", &MainMenuScript::Twitter}};
    for (int i = 0; i < 4; ++i) {
        const float y = 150.f - 100.f * static_cast<float>(i);
        auto open = left[i].open;
        ui.button(left[i].name, H, {{0.f, 0.5f}, {290.f, 80.f}, {175.f, y}}, left[i].label, [g, open] { (g->*open)(); })
            .gameObject().getComponentInChildren<Text>(true)->fontSize = 30;
        auto social = right[i].open;
        ui.button(right[i].name, H, {{1.f, 0.5f}, {250.f, 80.f}, {-155.f, y}}, right[i].label,
                  [g, social] { (g->*social)(); })
            .gameObject().getComponentInChildren<Text>(true)->fontSize = 30;
    }

    // The car on show: its name card under it and the arrows to look at the others.
    g->PreviousButton = &ui.button("PreviousBtn", H, {{0.5f, 0.5f}, {120.f, 120.f}, {-520.f, 20.f}}, "<",
                                   [g] { g->PreviousBtn(); });
    g->NextButton = &ui.button("NextBtn", H, {{0.5f, 0.5f}, {120.f, 120.f}, {520.f, 20.f}}, ">", [g] { g->NextBtn(); });
    for (const CarRecord& car : m.data.catalogue.cars) {
        GameObject& card = ui.element("CarName_" + std::to_string(car.id), H, {{0.5f, 0.5f}, {640.f, 90.f}, {0.f, -240.f}},
                                      false);
        auto& back = card.addComponent<Image>();
        back.sprite = art::sprite("card");
        back.color = {0.f, 0.f, 0.f, 0.5f};
        back.raycastTarget = false;
        ui.text("Name", card.transform(), {{0.5f, 0.5f}, {620.f, 80.f}, {0.f, 0.f}},
                car.name + "   " + std::to_string(car.topSpeed) + " KM/H", 44);
        g->specifications.push_back(&card);
    }

    ui.button("GarageBtn", H, {{0.5f, 0.f}, {360.f, 130.f}, {-555.f, 140.f}}, "GARAGE", [g] {
        g->GarageBtn();
        g->GarageCounter();
    });
    Button& play = ui.button("PlayBtnClick", H, {{0.5f, 0.f}, {480.f, 160.f}, {0.f, 150.f}}, "PLAY",
                             [g] { g->PlayBtnClick(); });
    play.gameObject().getComponentInChildren<Text>(true)->fontSize = 64;
    play.gameObject().getComponent<Image>()->color = kMenuGo;
    ui.button("SettingButton", H, {{0.5f, 0.f}, {360.f, 130.f}, {555.f, 140.f}}, "SETTINGS", [g] { g->SettingButton(); });

    // A hint that slides towards the play button until it is pressed.
    Image& arrow = ui.image("firstArrow", H, {{0.5f, 0.f}, {80.f, 80.f}, {-330.f, 150.f}}, "arrow_right", kYellow);
    auto& hint = play.gameObject().addComponent<PlayButtonAnimation>();
    hint.firstArrow = arrow.gameObject().getComponent<RectTransform>();
    hint.endPos = {-285.f, 150.f};
}

}  // namespace rb::scenes
