#include "game/ads/counts_ads.h"

#include "game/ads/vorpex_ad_controller.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace rb::game {

void CountsAds::awake() {
    // Without a button on its own object there is nothing to count.
    Button* button = gameObject().getComponent<Button>();
    if (!button) return;
    Handle<CountsAds> self(this);
    button->onClick.add([self] {
        if (CountsAds* c = self.get()) c->CallAdCounter();
    });
}

void CountsAds::CallAdCounter() {
    VorpexAdController* ads = VorpexAdController::Instance.get();
    if (!ads) return;
    ads->AdsCounter += 1;
    if (ads->AdsCounter >= kClicksPerAd) {
        ads->ShowInterstitial();
        // Reset whether or not an ad was ready: that turn is lost.
        ads->AdsCounter = 0;
    }
}

}  // namespace rb::game
