#pragma once
// The garage's car card. The garage itself comes with the menus; what exists now is the shared
// state the ad controller already writes: the count of car videos watched and the event each
// enabled card listens to.
#include "platform/core/component.h"
#include "platform/ui/listeners.h"

namespace rb::game {

class CarSpecification : public Component {
public:
    static inline int car_count = 0;
    static inline Listeners<> FreeReward;
};

}  // namespace rb::game
