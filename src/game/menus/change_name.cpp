/*
 * Copies the edited field's text into the shown field and, if it has one, into its text component
 * too.
 */
#include "game/menus/change_name.h"

namespace rb::game {

void ChangeName::onNameChange() {
    nameBefore->text = nameAfter->text;
    if (Text* shown = nameBefore->textComponent.get()) shown->text = nameBefore->text;
}

void ChangeName::listReferences(ReferenceList& refs) const {
    refs("nameBefore", nameBefore)("nameAfter", nameAfter);
}

}  // namespace rb::game
