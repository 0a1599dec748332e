#pragma once
// An "ad loading" cover: hides its own object 0.6 s of game time after it is shown, so with the
// game clock stopped it stays up. It asks for no ad itself.
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rb::game {

class Loading_ad : public Component {
public:
    void onEnable() override;
    Routine load_inter();

    static constexpr float kStep = 0.3f;
};

}  // namespace rb::game
