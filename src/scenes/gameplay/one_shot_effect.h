#pragma once
// Effect dressing: a burst that something switches on to play (a pickup's sparkle) switches its
// object off again once the burst has played out, so the next switch-on plays it again rather
// than finding it still on.
#include "platform/core/component.h"

namespace rb::scenes {

class OneShotEffect : public Component {
public:
    OneShotEffect();
    void onEnable() override;
    void PlayedOut();
};

}  // namespace rb::scenes
