#include "game/menus/transition.h"

namespace rb::game {

void Transition::ClosePanel(GameObject& panel) {
    // Off and on again restarts the animations under the group.
    AnimatedObjects->setActive(false);
    AnimatedObjects->setActive(true);
    panel.setActive(false);
}

void Transition::ChangePanel(GameObject& panel) { panel.setActive(true); }

void Transition::GrageEvent() {}

void Transition::listReferences(ReferenceList& refs) const {
    refs("AnimatedObjects", AnimatedObjects);
}

}  // namespace rb::game
