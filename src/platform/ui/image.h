#pragma once
// A UI image: a sprite drawn with a tint (`color`), optionally filled only up to `fillAmount`
// (loading bars, countdown rings, gauges).
#include <string>

#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"

namespace rb {

enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    std::string sprite;  // name of a sprite made by the art layer; empty draws a plain quad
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
