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
    if (clamped && pf && vf) {
        c->anchoredPosition = next;
        const Rect r = childFrame(*pf, c->gameObject()).screenRect(), v = vf->screenRect();
        for (int axis = 0; axis < 2; ++axis) {
            if (r.size()[axis] <= v.size()[axis] || pf->scale[axis] == 0.f) {
                next[axis] = before[axis];
                continue;
            }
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

void ScrollRect::onDrag(const PointerEvent& e) {
    RectTransform* c = content.get();
    if (!c || !c->transform().parent()) return;
    std::optional<UiFrame> pf = uiFrameOf(c->transform().parent()->gameObject());
    if (!pf || pf->scale.x == 0.f || pf->scale.y == 0.f) return;
    scrollBy(e.delta / pf->scale);
}

}  // namespace rb
