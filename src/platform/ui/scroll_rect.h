#pragma once
// A scroll view: dragging anywhere on it (its list entries included) moves `content` inside
// `viewport`. With `clamped`, the content cannot be dragged so far that the viewport shows past
// its edges; a content smaller than the viewport stays where it is on that axis. Give the
// viewport a RectMask so that entries outside it are neither drawn nor pressed.
#include <glm/vec2.hpp>

#include "platform/core/object.h"
#include "platform/ui/listeners.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect.h"
#include "platform/ui/rect_transform.h"

namespace rb {

class ScrollRect : public PointerHandler {
public:
    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // unset: this object's box
    bool horizontal = true;
    bool vertical = true;
    bool clamped = true;
    Listeners<glm::vec2> onValueChanged;  // the content's new anchored position

    // Moves the content by `delta` in its parent's units, as a drag would.
    void scrollBy(glm::vec2 delta);
    // Scrolls the least that brings `screenBox` (an entry's box, in screen pixels) into the
    // viewport, as far as the content allows.
    void scrollToShow(const Rect& screenBox);

    bool handlesDrag() const override { return true; }
    bool selectable() const override { return false; }
    void onDrag(const PointerEvent& e) override;
};

}  // namespace rb
