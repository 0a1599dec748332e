#include "game/ads/pauseads.h"

#include "game/ads/vorpex_ad_controller.h"
#include "game/profile/game_stats.h"
#include "platform/store/prefs.h"

namespace rb::game {

void pauseads::onEnable() {
    Prefs& prefs = Prefs::current();
    prefs.setInt(kKey, GameStats::saturatedAdd(prefs.getInt(kKey, 0), 1));
    if (prefs.getInt(kKey, 0) < 2) return;
    // No controller: the missing reference goes to the log and the count stays, so the next
    // opening tries again.
    VorpexAdController::Instance->ShowInterstitial();
    prefs.setInt(kKey, 0);
}

}  // namespace rb::game
