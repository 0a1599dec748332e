#pragma once
#include "platform/core/component.h"

namespace rb::game {

// Holds the splash on screen for a moment of game time, then moves on to the menu.
class Splash_wait : public Component {
public:
    Splash_wait();
    void start() override;
    Routine Loading_Wait();
};

}  // namespace rb::game
