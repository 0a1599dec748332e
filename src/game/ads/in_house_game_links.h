#pragma once
// Two fixed promotion links for scene buttons.
#include <string>

#include "platform/core/component.h"

namespace rb::game {

class InHouseGameLinks : public Component {
public:
    std::string link1;
    std::string link2;

    void Link1click();
    void Link2Click();
};

}  // namespace rb::game
