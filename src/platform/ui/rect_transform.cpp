/*
 * Answers where a layout box lies by asking uiFrameOf on each call, with a fallback for an object
 * that has no frame, and tweens the anchored position.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace rb {

Rect RectTransform::rect() const {
    if (std::optional<UiFrame> f = uiFrameOf(gameObject())) return f->local;
    // A negative delta counts as zero size. A sizeDelta of (200, 50) with the middle pivot gives a
    // corner at (-100, -25).
    const glm::vec2 size = glm::max(sizeDelta, glm::vec2(0.f));
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

std::optional<Rect> RectTransform::screenRect() const {
    if (std::optional<UiFrame> f = uiFrameOf(gameObject())) return f->screenRect();
    return std::nullopt;
}

glm::vec2 RectTransform::canvasPosition() const {
    // The frame's origin is in screen pixels; the division brings it to canvas units.
    if (std::optional<UiFrame> f = uiFrameOf(gameObject())) return f->origin / Canvas::scaleFactor();
    return anchoredPosition;
}

Tweener RectTransform::tweenAnchoredPosition(glm::vec2 to, float duration) {
    Handle<RectTransform> self(this);
    return gameObject().engine().tweens()
        .vec3(glm::vec3(anchoredPosition, 0.f), glm::vec3(to, 0.f), duration, [self](const glm::vec3& v) {
            if (RectTransform* rt = self.get()) rt->anchoredPosition = glm::vec2(v);
        })
        .target(id());
}

}  // namespace rb
