#pragma once
// Interstitial on every second opening of its object, counted in the profile ("Puasee"), so a
// count left at one by an earlier launch shows the ad on the first opening of this one.
#include "platform/core/component.h"

namespace rb::game {

class pauseads : public Component {
public:
    void onEnable() override;

    static constexpr const char* kKey = "Puasee";
};

}  // namespace rb::game
