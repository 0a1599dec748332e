#pragma once
// XP level check; nothing in the game adds XP yet, so it only ever fires from the editor binding.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class levelUp : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    int CurrentXP = 0;
    int RequiredXP = 0;
    int lvl = 0;
    Handle<GameObject> LevelUpCanvas;

    void lvlUp();
};

}  // namespace rb::game
