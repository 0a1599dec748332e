/*
 * Keeps the fill amount within 0..1 and animates it, passing each tween step through the same
 * clamp so that an overshooting value cannot leave the range.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace rb {

void Image::setFillAmount(float f) { fillAmount_ = std::clamp(f, 0.f, 1.f); }

Tweener Image::tweenFill(float to, float duration) {
    Handle<Image> self(this);
    return gameObject().engine().tweens()
        .value(fillAmount_, to, duration, [self](float v) {
            if (Image* img = self.get()) img->setFillAmount(v);
        })
        .target(id());
}

}  // namespace rb
