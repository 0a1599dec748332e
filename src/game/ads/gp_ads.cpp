/*
 * Each enabling asks the ad controller for an interstitial, without counting.
 */
#include "game/ads/gp_ads.h"

#include "game/ads/vorpex_ad_controller.h"

namespace rb::game {

void GpAds::onEnable() { VorpexAdController::Instance->ShowInterstitial(); }

}  // namespace rb::game
