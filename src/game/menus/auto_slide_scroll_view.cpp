/*
 * Moves the scroll content by tweening its anchored position. ScrollTo works from a child's index
 * and the widths of the two transforms, while ScrollToSelectedObject works from canvas positions
 * and also records its result in endPosition. Each enable puts the content back at
 * startcontentPos.
 */
#include "game/menus/auto_slide_scroll_view.h"

#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace rb::game {

void AutoSlideScrollView::onEnable() { scrollView->content->setAnchoredPosition(startcontentPos); }

// Assumes children of equal width and a count above zero. With content 1000, view 300 and 5
// children, each is 200 wide: index 2 gives 400 - 50 = 350, index 0 gives -50 and is raised to 0,
// and index 4 gives 750 and is cut to 700.
float AutoSlideScrollView::centredOffset(float contentWidth, float viewWidth, int count, int index) {
    const float w = contentWidth / static_cast<float>(count);
    const float offset = w * static_cast<float>(index) - (viewWidth - w) / 2.f;
    if (offset < 0.f) return 0.f;
    if (offset > contentWidth - viewWidth) return contentWidth - viewWidth;
    return offset;
}

void AutoSlideScrollView::ScrollTo(GameObject& targetObject) {
    RectTransform& content = *scrollView->content;
    const Transform& ct = content.transform();
    if (ct.childCount() == 0) return;
    Log::info("targer obj =" + targetObject.name());
    int index = -1;
    for (int i = 0; i < ct.childCount(); ++i)
        if (&ct.child(i).gameObject() == &targetObject) index = i;
    if (index < 0) {
        Log::info("Target object not found in scroll view.");
        // An unknown target falls back to the first child, so the content still slides, back to
        // its start.
        index = 0;
    }
    const float offset =
        centredOffset(contentTransform->rect().width, scrollTransform->rect().width, ct.childCount(), index);
    // The offset is negated because the content moves left to reveal later children. The height
    // stays as it was, and the slide takes a fixed second whatever duration says.
    content.tweenAnchoredPosition({-offset, content.anchoredPosition.y}, 1.f);
}

void AutoSlideScrollView::ScrollToSelectedObject(GameObject& selectedObject) {
    RectTransform& content = *scrollView->content;
    RectTransform* viewport = scrollView->viewport.get();
    // Without a separate viewport, the scroll view's own rectangle serves as the visible area.
    if (!viewport) viewport = scrollView->gameObject().getComponent<RectTransform>();
    const RectTransform* selected = selectedObject.getComponent<RectTransform>();
    if (!selected || !viewport) return;
    const glm::vec2 p = selected->canvasPosition();
    const glm::vec2 c = content.canvasPosition();
    const glm::vec2 vp = viewport->canvasPosition();
    const glm::vec2 vs = viewport->rect().size();
    const glm::vec2 cs = content.rect().size();
    const glm::vec2 end = (p - c) - (vp - (vs - cs) * 0.5f);
    endPosition = end;
    RectTransform* target = &content;
    const float d = duration;
    content.tweenAnchoredPosition(-end, d).onComplete([target, end, d] { target->tweenAnchoredPosition(end, d); });
}

void AutoSlideScrollView::listReferences(ReferenceList& refs) const {
    refs("scrollView", scrollView)("contentTransform", contentTransform)("scrollTransform", scrollTransform);
}

}  // namespace rb::game
