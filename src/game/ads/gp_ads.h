#pragma once
// Interstitial on every opening of its object.
#include "platform/core/component.h"

namespace rb::game {

class GpAds : public Component {
public:
    void onEnable() override;
};

}  // namespace rb::game
