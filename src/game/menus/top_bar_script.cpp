/*
 * Copies the stored coin and gem balances into their two labels whenever the component is enabled;
 * later balance changes wait for the next enabling.
 */
#include "game/menus/top_bar_script.h"

#include <string>

#include "game/profile/game_stats.h"

namespace rb::game {

void TopBarScript::awake() { instance = this; }

void TopBarScript::onEnable() {
    currentCointxt->text = std::to_string(GameStats::CoinCount());
    currentgemstxt->text = std::to_string(GameStats::GemsCount());
}

void TopBarScript::listReferences(ReferenceList& refs) const {
    refs("currentCointxt", currentCointxt)("currentgemstxt", currentgemstxt);
}

}  // namespace rb::game
