#include "game/run/level_up.h"

namespace rb::game {

void levelUp::lvlUp() {
    if (CurrentXP < RequiredXP) return;
    ++lvl;
    // The excess carries into the next level, so one check never counts the same XP twice.
    CurrentXP -= RequiredXP;
    LevelUpCanvas->setActive(true);
}

}  // namespace rb::game
