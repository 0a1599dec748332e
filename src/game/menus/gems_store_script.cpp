/*
 * Shows the gem balance and, on the way back, copies it into the top bar and the garage, skipping
 * whichever of the two has no live instance.
 */
#include "game/menus/gems_store_script.h"

#include <string>

#include "game/menus/car_selection.h"
#include "game/menus/top_bar_script.h"
#include "game/profile/game_stats.h"

namespace rb::game {

void GemsStoreScript::awake() { Instance = this; }

void GemsStoreScript::AfterRewardGive() { totalCoins->text = std::to_string(GameStats::GemsCount()); }

void GemsStoreScript::BackBtnClick() {
    // Read once, so both texts show the same figure.
    const std::string gems = std::to_string(GameStats::GemsCount());
    if (TopBarScript* bar = TopBarScript::instance.get()) bar->currentgemstxt->text = gems;
    if (CarSelection* garage = CarSelection::Instance.get()) garage->gemstext->text = gems;
}

void GemsStoreScript::listReferences(ReferenceList& refs) const {
    refs("totalCoins", totalCoins);
}

}  // namespace rb::game
