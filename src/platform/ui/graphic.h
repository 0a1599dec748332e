#pragma once
// Base of everything the UI draws. `color` is the graphic's own colour; the widget that uses it
// as its target graphic multiplies in a state tint (pressed, disabled) that the drawing reads
// through drawColor(), so game code that tints a button keeps its colour through presses.
#include <optional>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect.h"

namespace rb {

class Graphic : public Component {
public:
    glm::vec4 color{1.f};
    bool raycastTarget = true;  // takes presses (and blocks them for what lies behind)

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    glm::vec4 tint() const { return tint_; }
    glm::vec4 drawColor() const { return color * tint_; }

    // In screen pixels; nullopt when the object is not under a canvas.
    std::optional<Rect> screenRect() const;

    // Tweens from the current value; the tween dies with this component.
    Tweener tweenAlpha(float to, float duration);
    Tweener tweenColor(const glm::vec4& to, float duration);

private:
    friend class Selectable;
    glm::vec4 tint_{1.f};
};

}  // namespace rb
