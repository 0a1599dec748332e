#pragma once
// The lane pickups pool: groups of coins and boosters recycled ahead of the player's view.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class PickUpPooling : public Component {
public:
    // The camera object the pool measures behind and ahead from; the run controller points it at
    // whichever camera is shown. A handle rather than a Transform pointer so that a destroyed
    // camera reads as missing instead of dangling: use reference->transform().
    Handle<GameObject> reference;
};

}  // namespace rb::game
