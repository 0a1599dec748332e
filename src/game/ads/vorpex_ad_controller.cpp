#include "game/ads/vorpex_ad_controller.h"

#include "platform/core/log.h"

namespace rb::game {

void VorpexAdController::awake() {
    if (!Instance) Instance = this;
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
