#pragma once
// A push button: a click (press and release on it) notifies `onClick` while it is interactable.
// A button that is not interactable still takes the press, so nothing behind it reacts.
#include "platform/ui/listeners.h"
#include "platform/ui/selectable.h"

namespace rb {

class Button : public Selectable {
public:
    Listeners<> onClick;

    void onPointerClick(const PointerEvent&) override {
        if (interactable && isActiveAndEnabled()) onClick.invoke();
    }
};

}  // namespace rb
