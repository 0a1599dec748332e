/*
 * Tracks an entry's focus and copies `text` to the shown Text in each late step.
 */
#include "platform/ui/input_field.h"

namespace rb {

void InputField::activate() {
    if (interactable && isActiveAndEnabled()) focused_ = true;
}

void InputField::deactivate() {
    if (!focused_) return;
    // Cleared before the listeners run, so a nested deactivate() returns early.
    focused_ = false;
    onEndEdit.invoke(text);
}

void InputField::lateUpdate() {
    Selectable::lateUpdate();
    if (Text* t = textComponent.get()) t->text = text;
}

void InputField::onDisable() {
    Selectable::onDisable();
    deactivate();
}

}  // namespace rb
