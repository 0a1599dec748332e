#pragma once
// A component that takes pointer events from the EventSystem. A press goes to the first enabled
// handler on the pressed graphic's object or above it; that handler gets the down, the up (on
// release, wherever the pointer is then) and the click (when the release lands on it too).
// A hold-to-steer control overrides onPointerDown / onPointerUp:
//
//     class SteerLeft : public PointerHandler {
//         void onPointerDown(const PointerEvent&) override { controls->LeftClick(true); }
//         void onPointerUp(const PointerEvent&) override { controls->LeftClick(false); }
//     };
//
// Drags go to the first handler up the chain whose handlesDrag() is true (a scroll view under
// its list entries, a slider). When a drag starts on something else, that press ends: it gets
// its up and no click.
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace rb {

struct PointerEvent {
    int fingerId = 0;
    glm::vec2 position{0.f};       // screen pixels, origin bottom-left
    glm::vec2 pressPosition{0.f};  // where this press began
    glm::vec2 delta{0.f};          // movement since the last event of this press
};

class PointerHandler : public Component {
public:
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onBeginDrag(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onEndDrag(const PointerEvent&) {}

    virtual bool handlesDrag() const { return false; }
    // Whether a press makes this object the EventSystem's selected element.
    virtual bool selectable() const { return true; }
    virtual void onSelect() {}
    virtual void onDeselect() {}
};

}  // namespace rb
