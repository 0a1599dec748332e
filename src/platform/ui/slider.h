#pragma once
// A value in a range. Setting the value (from code or by dragging) clamps it to the range,
// rounds it with `wholeNumbers`, and notifies `onValueChanged` only when the value changes;
// setValueWithoutNotify changes it silently. Changing the range or `wholeNumbers` re-clamps the
// value the same way, with notification. A reversed range (min above max) clamps between the two.
//
// The drawn parts follow the value: `fillRect` stretches from the start to the value and
// `handleRect` sits at it (their anchors are set along `direction`).
#include "platform/core/object.h"
#include "platform/ui/listeners.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace rb {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Listeners<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    float value() const { return value_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }
    // 0 at the minimum, 1 at the maximum; 0 for an empty range.
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void onEnable() override { updateVisuals(); }
    void onPointerDown(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    bool handlesDrag() const override { return true; }

private:
    void set(float v, bool notify);
    float clampValue(float v) const;
    void setFromPointer(glm::vec2 screenPoint);
    void updateVisuals();

    float min_ = 0.f, max_ = 1.f, value_ = 0.f;
    bool whole_ = false;
};

}  // namespace rb
