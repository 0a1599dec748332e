#pragma once
// What an animation event at the end of a panel's opening would do: once the panel's own
// components have started, call the named operation on the object (the result panels' count-up).
#include <string>

#include "platform/core/component.h"

namespace rb::game {

class AnimationEvent : public Component {
public:
    std::string message;
    void start() override;
};

}  // namespace rb::game
