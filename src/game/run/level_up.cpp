#include "game/run/level_up.h"

namespace rb::game {

void levelUp::lvlUp() {
    if (CurrentXP < RequiredXP) return;
    ++lvl;
    // The excess carries into the next level, so one check never counts the same XP twice.
    CurrentXP -= RequiredXP;
    LevelUpCanvas->setActive(true);
}

void levelUp::listReferences(ReferenceList& refs) const {
    refs("LevelUpCanvas", LevelUpCanvas);
}

}  // namespace rb::game
