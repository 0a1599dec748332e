#pragma once
// Base of the widgets a player operates: an interactable flag and the state tint of a target
// graphic (normal, pressed while held, disabled while not interactable). The tint is applied in
// the late frame step, before drawing; subclasses that override lateUpdate or onDisable call
// these ones.
#include <glm/vec4.hpp>

#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_handler.h"

namespace rb {

class Selectable : public PointerHandler {
public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // unset: the Graphic on this object
    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isPressed() const { return pressed_ && interactable; }
    glm::vec4 currentTint() const;
    Graphic* graphic() const;

    void onPointerDown(const PointerEvent&) override { pressed_ = interactable; }
    void onPointerUp(const PointerEvent&) override { pressed_ = false; }
    void lateUpdate() override;
    void onDisable() override;

private:
    bool pressed_ = false;
};

}  // namespace rb
