#pragma once
// Measures a two-finger pinch: how much the distance between the fingers changed this frame.
#include "platform/core/component.h"

namespace rb::game {

class PinchZoom : public Component {
public:
    float touchWhell = 0.f;  // pixels; 0 unless exactly two touches are down

    void update() override;
};

}  // namespace rb::game
