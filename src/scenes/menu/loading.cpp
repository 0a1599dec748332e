#include "game/ads/gp_ads.h"
#include "game/ads/loading_ad.h"
#include "game/menus/challenge_manager.h"
#include "game/menus/endless_manager.h"
#include "game/menus/main_menu_script.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

// Drawn over every screen: the two ad-loading covers, then the loading screen that ends in the
// run's scene.
void buildLoading(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript* g = &m.menu;
    for (auto [field, name] : {std::pair{&g->AdLoadingPanel, "AdLoadingPanel"}, {&g->Loading_Ad_Panel, "Loading_Ad_Panel"}}) {
        GameObject& cover = ui.panel(name, m.canvas, false, {0.f, 0.f, 0.f, 0.85f});
        ui.text("Label", cover.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 0.f}}, "LOADING...", 70);
        // An interstitial each time it opens; the cover itself goes a moment later.
        cover.addComponent<GpAds>();
        cover.addComponent<Loading_ad>();
        *field = &cover;
    }
    GameObject& loading = ui.panel("LoadingPanel", m.canvas, false, {0.03f, 0.05f, 0.1f, 1.f});
    g->LoadingPanel = &loading;
    Transform& L = loading.transform();
    ui.text("Title", L, {{0.5f, 0.5f}, {1200.f, 160.f}, {0.f, 160.f}}, "ROADBLAZE", 120, kYellow);
    ui.text("Label", L, {{0.5f, 0.5f}, {900.f, 80.f}, {0.f, -20.f}}, "LOADING...", 48);
    ui.image("BarBack", L, {{0.5f, 0.5f}, {1100.f, 40.f}, {0.f, -120.f}}, "loading_bar", {0.2f, 0.22f, 0.28f, 1.f});
    Image& filler = ui.image("filler", L, {{0.5f, 0.5f}, {1100.f, 40.f}, {0.f, -120.f}}, "loading_bar", kYellow);
    filler.filled = true;
    filler.fillMethod = FillMethod::Horizontal;
    filler.setFillAmount(0.f);
    g->filler = &filler;
    m.challengeManager->loading = &loading;
    m.endlessManager->loading = &loading;
}

}  // namespace rb::scenes
