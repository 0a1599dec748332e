#pragma once
// Marks the root of a pickup group; the single coins and boosters are its direct children.
#include "platform/core/component.h"

namespace rb::game {

class PickUp_Obj : public Component {};

}  // namespace rb::game
