#pragma once
// The layout box of a UI object, next to its Transform. The parent's rectangle and the anchors
// give a reference area; `sizeDelta` is added to the area's size, and `anchoredPosition` places
// the pivot relative to the area's point under the pivot. All in canvas units (see Canvas).
//
// The object's Transform still counts: its local position (x, y) is an extra offset in the
// parent's units, added to the anchored position, and its local scale (x, y) scales the box and
// everything under it about the pivot, so tweening the scale of a button also grows the area
// that takes its presses. Rotation is ignored: boxes stay axis-aligned.
//
// A UI object without a RectTransform fills its parent. A fresh RectTransform does too
// (anchors 0..1, no size delta, pivot in the middle); builders set what they need. On a root
// canvas it is ignored: the canvas always covers the screen.
#include <optional>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect.h"

namespace rb {

class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.f};
    glm::vec2 anchorMax{1.f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.f};
    glm::vec2 sizeDelta{0.f};

    void setAnchoredPosition(glm::vec2 p) { anchoredPosition = p; }
    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchored at one point of the parent with a fixed size: the usual button or icon.
    void place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.f)) {
        anchorMin = anchorMax = anchor;
        sizeDelta = size;
        anchoredPosition = position;
    }

    // In canvas units, relative to the pivot (x = -pivot.x * width). Outside a canvas the parent
    // counts as empty, so the size is the size delta.
    Rect rect() const;
    // In screen pixels; nullopt when the object is not under a canvas.
    std::optional<Rect> screenRect() const;
    // The pivot in canvas units from the canvas's bottom-left corner: the UI's "world position",
    // comparable between any two objects of one canvas.
    glm::vec2 canvasPosition() const;

    // Tweens the anchored position from its current value; the tween dies with this component.
    Tweener tweenAnchoredPosition(glm::vec2 to, float duration);
};

}  // namespace rb
