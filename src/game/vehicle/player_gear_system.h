#pragma once
// The gear table of the player's car. Only the speeds are read: they mark where each gear begins.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb::game {

struct Gears {
    int gearNo = 0;
    int speed = 0;  // forward speed at which this gear begins
    int gearTorque = 0;
};

class PlayerGearSystem : public Component {
public:
    static inline Handle<PlayerGearSystem> instance;

    std::vector<Gears> currentGear;  // rising

    void start() override;
};

}  // namespace rb::game
