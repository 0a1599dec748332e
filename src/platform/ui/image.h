#pragma once
// A UI image: a sprite drawn with a tint, optionally filled only up to `fillAmount` (loading
// bars, countdown rings, gauges).
#include <string>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/tween/tween.h"

namespace rb {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    std::string sprite;  // name of a sprite made by the art layer; empty draws a plain quad
    glm::vec4 color{1.f};
    bool filled = false;  // draw only the fillAmount part
    FillMethod fillMethod = FillMethod::Horizontal;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);  // clamped to 0..1

    // Tweens the fill amount from its current value; the tween dies with this image.
    Tweener tweenFill(float to, float duration);

private:
    float fillAmount_ = 1.f;
};

}  // namespace rb
