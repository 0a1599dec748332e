/*
 * Works out a widget's tint from its state and writes it to the target graphic in each late step.
 * Disabled wins over pressed, and pressed over the pad's selection.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/event_system.h"

namespace rb {

glm::vec4 Selectable::currentTint() const {
    if (!interactable) return disabledColor;
    if (pressed_) return pressedColor;
    return isPadSelected() ? selectedColor : normalColor;
}

bool Selectable::isPadSelected() const {
    EventSystem* es = EventSystem::current();
    return es && es->padSelection() == &gameObject();
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    // Looked up once, not every frame; a destroyed one is looked up again.
    if (Graphic* g = ownGraphic_.get()) return g;
    Graphic* g = gameObject().getComponent<Graphic>();
    ownGraphic_ = g;
    return g;
}

void Selectable::lateUpdate() {
    if (Graphic* g = graphic()) g->tint_ = currentTint();
}

void Selectable::onDisable() {
    // Dropping the press keeps the widget from coming back with its pressed tint; a tint of 1
    // leaves the graphic's own colour unchanged.
    pressed_ = false;
    if (Graphic* g = graphic()) g->tint_ = glm::vec4(1.f);
}

}  // namespace rb
