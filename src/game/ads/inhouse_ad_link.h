#pragma once
// Opens an address that a scene event passes in.
#include <string>

#include "platform/core/component.h"

namespace rb::game {

class InhouseAdLink : public Component {
public:
    void Openlink(const std::string& url);
};

}  // namespace rb::game
