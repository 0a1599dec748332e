#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"

namespace rb {

glm::vec4 Selectable::currentTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Selectable::lateUpdate() {
    if (Graphic* g = graphic()) g->tint_ = currentTint();
}

void Selectable::onDisable() {
    pressed_ = false;
    if (Graphic* g = graphic()) g->tint_ = glm::vec4(1.f);
}

}  // namespace rb
