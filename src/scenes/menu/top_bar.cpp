#include "game/menus/main_menu_script.h"
#include "game/menus/top_bar_script.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

// The balances in the home panel's top-right corner. The coin text is also the one the menu
// refreshes every few seconds.
GameObject& buildTopBar(Menu& m, Transform& parent) {
    GameObject& bar = m.ui.element("TopBar", parent, {{1.f, 1.f}, {660.f, 100.f}, {-350.f, -70.f}});
    auto& img = bar.addComponent<Image>();
    img.sprite = art::sprite("panel");
    img.color = {0.f, 0.f, 0.f, 0.45f};
    img.raycastTarget = false;
    auto& top = bar.addComponent<TopBarScript>();
    Text& coins = balance(m, bar.transform(), "coinsText", {{0.f, 0.5f}, {340.f, 90.f}, {180.f, 0.f}}, false);
    Text& gems = balance(m, bar.transform(), "currentgemstxt", {{1.f, 0.5f}, {280.f, 90.f}, {-150.f, 0.f}}, true);
    top.currentCointxt = &coins;
    top.currentgemstxt = &gems;
    m.menu.coinsText = &coins;
    return bar;
}

}  // namespace rb::scenes
