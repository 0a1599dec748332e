#pragma once
#include "platform/core/component.h"

namespace rb::game {

// Carries its object along its own forward axis at a steady pace.
class MoveForward : public Component {
public:
    int speed = 0;  // units per second

    void update() override;
};

}  // namespace rb::game
