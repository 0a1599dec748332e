/*
 * Turns the tree of UI objects into frames on the screen and a flat list in draw order. Frames are
 * worked out from the top down: the root canvas takes the whole screen, and each object is then
 * placed in its parent's frame, so moving or scaling a parent carries everything below it along.
 * The collecting walk passes frame and clip down the tree, while a query for one object climbs to
 * its root first and then applies the same arithmetic on the way back.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace rb {
namespace {

// Every root search walks past the many components of the 3D objects: no cast for each.
Canvas* canvasOn(const GameObject& obj) { return static_cast<Canvas*>(obj.canvasComponent()); }

bool hasEnabledMask(const GameObject& obj) {
    const RectMask* m = obj.getComponent<RectMask>();
    return m && m->enabled();
}

// `clip` is passed by value, so a mask narrows it for its own object and what hangs below, while
// siblings keep the wider one.
void collectSubtree(GameObject& obj, const UiFrame& frame, Rect clip, std::vector<UiElement>& out) {
    if (!obj.activeInHierarchy() || obj.destroyRequested()) return;
    if (const Canvas* nested = canvasOn(obj); nested && !nested->enabled()) return;
    if (hasEnabledMask(obj)) clip = clip.intersect(frame.screenRect());
    // Pushed before the children are visited, so a parent lies behind them and a later sibling
    // lands over an earlier one.
    out.push_back({&obj, frame, clip});
    for (Transform* ch : obj.transform().children()) {
        GameObject& c = ch->gameObject();
        collectSubtree(c, childFrame(frame, c), clip, out);
    }
}

}  // namespace

UiFrame canvasFrame() {
    UiFrame f;
    const float s = Canvas::scaleFactor();
    f.scale = glm::vec2(s);
    f.local = {0.f, 0.f, Canvas::size().x, Canvas::size().y};
    return f;
}

UiFrame childFrame(const UiFrame& parent, const GameObject& child) {
    // Without a RectTransform the object fills its parent.
    glm::vec2 anchorMin(0.f), anchorMax(1.f), pivot(0.5f), anchoredPosition(0.f), sizeDelta(0.f);
    if (const RectTransform* rt = child.getComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        anchoredPosition = rt->anchoredPosition;
        sizeDelta = rt->sizeDelta;
    }
    const glm::vec2 pmin = parent.local.min(), psize = parent.local.size();
    const glm::vec2 a0 = pmin + anchorMin * psize;
    const glm::vec2 a1 = pmin + anchorMax * psize;
    // Anchors that coincide make the size equal `sizeDelta`; anchors apart stretch with the
    // parent. In a parent 1000 wide, anchors 0 and 1 with a delta of -40 give 960. A delta that
    // would turn the size negative gives an empty box.
    const glm::vec2 size = glm::max(a1 - a0 + sizeDelta, glm::vec2(0.f));
    const Transform& t = child.transform();
    // The pivot's place between the anchors, then the offsets. In a parent running from 0 to 1000,
    // both anchors at 1 and an offset of -150 put it at 850.
    const glm::vec2 pivotInParent = a0 + (a1 - a0) * pivot + anchoredPosition + glm::vec2(t.localPosition());
    UiFrame f;
    // Only the parent's scale moves the pivot; the object's own scale resizes its box around it.
    f.origin = parent.toScreen(pivotInParent);
    f.scale = parent.scale * glm::vec2(t.localScale());
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    return f;
}

Canvas* rootCanvasOf(const GameObject& obj) {
    Canvas* root = nullptr;
    // The climb does not stop at the first canvas: the last one found is the topmost.
    for (const Transform* t = &obj.transform(); t; t = t->parent())
        if (Canvas* c = canvasOn(t->gameObject())) root = c;
    return root;
}

std::optional<UiFrame> uiFrameOf(const GameObject& obj) {
    const Canvas* root = rootCanvasOf(obj);
    if (!root) return std::nullopt;
    if (&root->gameObject() == &obj) return canvasFrame();
    const Transform* parent = obj.transform().parent();
    // `obj` lies below the root here, so it has a parent, and that parent finds the same root: the
    // result always holds a frame.
    std::optional<UiFrame> pf = uiFrameOf(parent->gameObject());
    return childFrame(*pf, obj);
}

void collectUiElements(const Engine& engine, std::vector<UiElement>& out) {
    out.clear();
    // Callers keep their list; room for a busy screen from the start, so that a panel coming up
    // in the middle of a run does not grow it.
    if (out.capacity() < 1024) out.reserve(1024);
    struct Root {
        Canvas* canvas;
        std::size_t seen;
    };
    // Kept between calls: the event system and the renderer collect every frame.
    static std::vector<Root> roots;
    roots.clear();
    engine.forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy() || o.destroyRequested()) return;
        Canvas* c = canvasOn(o);
        if (!c || !c->enabled()) return;
        for (const Transform* p = o.transform().parent(); p; p = p->parent())
            if (canvasOn(p->gameObject())) return;  // nested: drawn with its root
        roots.push_back({c, roots.size()});
    });
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        // std::sort does not keep equal elements in order, so `seen` settles ties and canvases
        // with one sortingOrder do not swap places.
        return a.canvas->sortingOrder != b.canvas->sortingOrder ? a.canvas->sortingOrder < b.canvas->sortingOrder
                                                                : a.seen < b.seen;
    });
    const UiFrame frame = canvasFrame();
    for (const Root& r : roots) collectSubtree(r.canvas->gameObject(), frame, Screen::rect(), out);
}

}  // namespace rb
