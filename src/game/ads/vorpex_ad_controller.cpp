#include "game/ads/vorpex_ad_controller.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace rb::game {

void VorpexAdController::awake() {
    // Every gameplay and menu scene reaches the one controller of the process.
    if (!Instance) {
        Instance = this;
    } else if (Instance.get() != this) {
        rb::destroy(gameObject());
        return;
    }
    rb::dontDestroyOnLoad(gameObject());
}

void VorpexAdController::ShowRewardAd() {
    if (isRewardedReady()) {
        showRewarded();
        return;
    }
    requestRewarded();
    Log::info("The reward ad has not been loaded.");
}

}  // namespace rb::game
