#pragma once
#include "platform/core/component.h"

namespace rb::game::KorrinPkg {

// Switches the whole log on or off from the scene's setting as soon as it is created.
class LogsManager : public Component {
public:
    bool enableLogs = true;
    void awake() override;
};

}  // namespace rb::game::KorrinPkg
