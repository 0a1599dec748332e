#pragma once
// The endless sub-mode screen of the menu: one-way traffic, two-way traffic or free driving.
// The choice goes into the endless-selection record and onto the boot object for the next run.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

struct Gameplay_Missons;

class EndlessModeManager : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    // The coin store refreshes currentCointxt through it.
    static inline Handle<EndlessModeManager> instance;

    Gameplay_Missons* endlessSelection = nullptr;  // its modeNumber holds the sub-mode
    Handle<GameObject> cars;                       // the menu's car display
    Handle<Text> currentCointxt;

    void awake() override;
    void onEnable() override;
    void start() override;

    // Sub-mode buttons, with 0 (one-way), 1 (two-way) or 2 (free mode).
    void OnModeSelect(int i);
    // Highlight of a sub-mode icon while the pointer is on its button.
    void ScaleUpIcon(const Handle<GameObject>& icon);
    void ScaleDownIcon(const Handle<GameObject>& icon);
};

}  // namespace rb::game
