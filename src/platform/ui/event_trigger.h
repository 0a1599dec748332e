#pragma once
// Pointer events as listener lists, for scene builders that wire a press to a game operation
// without a component of its own (the garage's drag area, the driving controls):
//
//     auto& t = area.addComponent<EventTrigger>();
//     t.pointerDown.add([garage] { garage->OnPointerDown(); });
#include "platform/ui/listeners.h"
#include "platform/ui/pointer_handler.h"

namespace rb {

class EventTrigger : public PointerHandler {
public:
    Listeners<> pointerDown;
    Listeners<> pointerUp;
    Listeners<> pointerClick;

    void onPointerDown(const PointerEvent&) override { pointerDown.invoke(); }
    void onPointerUp(const PointerEvent&) override { pointerUp.invoke(); }
    void onPointerClick(const PointerEvent&) override { pointerClick.invoke(); }
};

}  // namespace rb
