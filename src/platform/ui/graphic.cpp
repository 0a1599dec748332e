/*
 * Finds a graphic's screen box through its UiFrame and animates its colour through the engine's
 * tweens, each step writing back through a handle that may have gone empty.
 */
#include "platform/ui/graphic.h"

#include "platform/core/engine.h"
#include "platform/ui/ui_layout.h"

namespace rb {

std::optional<Rect> Graphic::screenRect() const {
    if (std::optional<UiFrame> f = uiFrameOf(gameObject())) return f->screenRect();
    return std::nullopt;
}

Tweener Graphic::tweenAlpha(float to, float duration) {
    Handle<Graphic> self(this);
    return gameObject().engine().tweens()
        .value(color.a, to, duration, [self](float v) {
            if (Graphic* g = self.get()) g->color.a = v;
        })
        .target(id());
}

Tweener Graphic::tweenColor(const glm::vec4& to, float duration) {
    Handle<Graphic> self(this);
    // The start colour is copied because `color` changes as the tween runs: alpha 1 to 0 at k =
    // 0.5 gives 0.5.
    const glm::vec4 from = color;
    return gameObject().engine().tweens()
        .tween(duration, [self, from, to](float k) {
            if (Graphic* g = self.get()) g->color = from + (to - from) * k;
        })
        .target(id());
}

}  // namespace rb
