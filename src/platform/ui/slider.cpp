/*
 * Keeps a value within a range and turns pointer positions into that value. A press or drag
 * becomes a fraction of the slider's screen box, then a value through setNormalizedValue().
 * Changes end in set(), which clamps, stores, moves the fill and handle anchors, and notifies
 * last, so listeners see the finished state.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui_layout.h"

namespace rb {

float Slider::clampValue(float v) const {
    // std::clamp needs its bounds in order, so they are sorted first for a reversed range.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    const float next = clampValue(v);
    // An unchanged value stops here, which also ends the recursion when a listener sets the same
    // value again.
    if (next == value_) return;
    value_ = next;
    updateVisuals();
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setMinValue(float v) {
    min_ = v;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0.f;
    // This works for a reversed range too: min 10, max 0 and value 4 give -6 / -10 = 0.6.
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f)); }

void Slider::updateVisuals() {
    const bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) {
        fill->anchorMin = glm::vec2(0.f);
        fill->anchorMax = glm::vec2(1.f);
        // A reversed fill grows from the far end: t = 0.25 spans anchors 0.75..1, and the handle
        // sits at 0.75.
        if (reverse)
            fill->anchorMin[axis] = 1.f - t;
        else
            fill->anchorMax[axis] = t;
    }
    if (RectTransform* handle = handleRect.get()) {
        handle->anchorMin = glm::vec2(0.f);
        handle->anchorMax = glm::vec2(1.f);
        handle->anchorMin[axis] = handle->anchorMax[axis] = reverse ? 1.f - t : t;
    }
}

void Slider::setFromPointer(glm::vec2 p) {
    if (!interactable) return;
    std::optional<UiFrame> f = uiFrameOf(gameObject());
    if (!f) return;
    const Rect r = f->screenRect();
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const float extent = r.size()[axis];
    // Guards the division below against a box with no length along the axis.
    if (!(extent > 0.f)) return;
    float t = (p[axis] - r.min()[axis]) / extent;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1.f - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEvent& e) {
    // The base call records the press for the tint; the value then jumps to the pressed point
    // without waiting for a drag.
    Selectable::onPointerDown(e);
    setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) { setFromPointer(e.position); }

}  // namespace rb
