/*
 * Moves a scroll view's content and keeps it covering the viewport. Drags and scrollToShow() both
 * work out a distance in screen pixels, divide it by the parent's scale and hand it to scrollBy(),
 * which does the clamping and the notification. Limits are measured on screen boxes, so content
 * and viewport need not share a parent.
 */
#include "platform/ui/scroll_rect.h"

#include "platform/core/game_object.h"
#include "platform/ui/ui_layout.h"

namespace rb {

void ScrollRect::scrollBy(glm::vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0.f;
    if (!vertical) delta.y = 0.f;
    const glm::vec2 before = c->anchoredPosition;
    glm::vec2 next = before + delta;
    const Transform* parent = c->transform().parent();
    std::optional<UiFrame> pf = parent ? uiFrameOf(parent->gameObject()) : std::nullopt;
    std::optional<UiFrame> vf = uiFrameOf(viewport ? viewport->gameObject() : gameObject());
    // Without both frames there is nothing to measure against, so the delta is applied unclamped.
    if (clamped && pf && vf) {
        // The move is made on trial, because childFrame() works out the content's box from its
        // current anchored position.
        c->anchoredPosition = next;
        const Rect r = childFrame(*pf, c->gameObject()).screenRect(), v = vf->screenRect();
        for (int axis = 0; axis < 2; ++axis) {
            if (r.size()[axis] <= v.size()[axis] || pf->scale[axis] == 0.f) {
                next[axis] = before[axis];
                continue;
            }
            // The content is longer than the viewport here, so at most one end can leave a gap.
            // With a viewport at 0..100 and content at 10..310 the fix is -10 pixels, or -5 units
            // at a parent scale of 2.
            float fix = 0.f;  // screen pixels
            if (r.min()[axis] > v.min()[axis])
                fix = v.min()[axis] - r.min()[axis];
            else if (r.max()[axis] < v.max()[axis])
                fix = v.max()[axis] - r.max()[axis];
            next[axis] += fix / pf->scale[axis];
        }
    }
    c->anchoredPosition = next;
    if (next != before) onValueChanged.invoke(next);
}

void ScrollRect::scrollToShow(const Rect& box) {
    RectTransform* c = content.get();
    if (!c || !c->transform().parent()) return;
    std::optional<UiFrame> pf = uiFrameOf(c->transform().parent()->gameObject());
    std::optional<UiFrame> vf = uiFrameOf(viewport ? viewport->gameObject() : gameObject());
    if (!pf || !vf || pf->scale.x == 0.f || pf->scale.y == 0.f) return;
    const Rect v = vf->screenRect();
    glm::vec2 shift{0.f};  // screen pixels
    for (int axis = 0; axis < 2; ++axis) {
        // A box too long for the viewport is aligned by its lower or left edge, since both ends
        // cannot fit.
        if (box.min()[axis] < v.min()[axis] || box.size()[axis] > v.size()[axis])
            shift[axis] = v.min()[axis] - box.min()[axis];
        else if (box.max()[axis] > v.max()[axis])
            shift[axis] = v.max()[axis] - box.max()[axis];
    }
    if (shift != glm::vec2(0.f)) scrollBy(shift / pf->scale);
}

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c || !c->transform().parent()) return;
    std::optional<UiFrame> pf = uiFrameOf(c->transform().parent()->gameObject());
    if (!pf || pf->scale.x == 0.f || pf->scale.y == 0.f) return;
    scrollBy(e.delta / pf->scale);
}

}  // namespace rb
