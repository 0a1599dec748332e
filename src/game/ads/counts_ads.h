#pragma once
// Interstitial on every fourth click, counted over every button that carries one of these (the
// count lives in the ad controller, so it runs across buttons and scenes).
#include "platform/core/component.h"

namespace rb::game {

class CountsAds : public Component {
public:
    void awake() override;
    void CallAdCounter();

    static constexpr int kClicksPerAd = 4;
};

}  // namespace rb::game
