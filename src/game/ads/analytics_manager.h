#pragma once
// Sends named custom events to the analytics service. Scenes call it from their own events
// (panels opening, buttons, relays); no game code path sends one by itself.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb::game::KorrinPkg {

class AnalyticsManager : public Component {
public:
    static inline Handle<AnalyticsManager> Instance;  // the most recently created one

    void awake() override;

    void SimpleEvent(const std::string& str);
    // Named "<selected level>-<str>".
    void GameplayEvent(const std::string& str);
};

}  // namespace rb::game::KorrinPkg
