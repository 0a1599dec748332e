#pragma once
#include "platform/core/component.h"

namespace rb::game {

// Marks the steering wheel model; MyPlayer turns it.
class SteeringWheelRotate : public Component {};

}  // namespace rb::game
