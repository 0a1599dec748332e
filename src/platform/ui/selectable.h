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
    // The gamepad's d-pad can move the selection here (controls the pad works directly, like
    // the driving buttons, leave it off).
    bool navigable = true;
    // Where the pad's first press on a panel lands, ahead of what is nearest the middle: a
    // panel's way on, or the safe answer to a question.
    bool padFirst = false;
    Handle<Graphic> targetGraphic;  // unset: the Graphic on this object
    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The tint of the element the gamepad has selected: the game's yellow of a selected button.
    // Only the tint: sizes belong to the game's own scripts, which grow what they choose.
    glm::vec4 selectedColor{1.f, 0.92156863f, 0.015686275f, 1.f};

    bool isPressed() const { return pressed_ && interactable; }
    // The EventSystem's gamepad selection is here.
    bool isPadSelected() const;
    glm::vec4 currentTint() const;
    Graphic* graphic() const;

    void onPointerDown(const PointerEvent&) override { pressed_ = interactable; }
    void onPointerUp(const PointerEvent&) override { pressed_ = false; }
    void lateUpdate() override;
    void onDisable() override;

private:
    bool pressed_ = false;
    mutable Handle<Graphic> ownGraphic_;  // the Graphic on this object, once found
};

}  // namespace rb
