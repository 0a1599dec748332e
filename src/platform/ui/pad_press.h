#pragma once
// Puts a gamepad button on an on-screen control: while the button is held, the EventSystem
// holds a press at the centre of the control's visible part, so the press goes through the hit
// test exactly as a finger's would. A control under a panel gets none: nothing of the panel is
// pressed in its place. Of several
// controls bound to one button, the topmost shown one gets it. A keyboard key can be bound the
// same way, for a desktop player whose hands are on the arrows.
#include <optional>

#include "platform/core/component.h"
#include "platform/input/input.h"

namespace rb {

class PadPress : public Component {
public:
    PadButton button = PadButton::Start;
    std::optional<Key> key;
};

}  // namespace rb
