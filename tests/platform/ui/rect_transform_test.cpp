// Screen rectangles: anchors, pivots and offsets, nesting with scale, objects without a
// RectTransform, and the canvas scale rule across screen sizes.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_scene.h"

namespace rb::test {
namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

using RectLayout = UiScene;

TEST_F(RectLayout, AnchorsPivotAndOffsetPlaceTheBoxInItsParent) {
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
        Rect screen;
    };
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner, pivot on the corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {300, 80}, {1610, 990, 300, 80}},
        {"pivot off the anchor point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}, {960, 440, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10, 1880, 1060}},
        {"stretched across, fixed height", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 5}, {0, 100}, {0, 545, 1920, 100}},
        {"stretched, shifted", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {30, 0}, {0, 0}, {30, 0, 960, 1080}},
        {"negative size collapses", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-50, 10}, {960, 535, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = engine.createObject(c.what, &canvasObj->transform());
        auto& rt = o.addComponent<RectTransform>();
        rt.setAnchors(c.anchorMin, c.anchorMax);
        rt.pivot = c.pivot;
        rt.setAnchoredPosition(c.pos);
        rt.sizeDelta = c.sizeDelta;
        ASSERT_TRUE(rt.screenRect());
        expectRect(*rt.screenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
        // The local rectangle keeps the pivot at the origin.
        const Rect local = rt.rect();
        expectRect(local, -c.pivot.x * c.screen.width, -c.pivot.y * c.screen.height, c.screen.width, c.screen.height);
    }
}

TEST_F(RectLayout, NestingCarriesParentBoxScaleAndLocalOffset) {
    GameObject& panel = box("Panel", {100, 0}, {400, 200});  // screen 860..1260 x 440..640
    GameObject& quarter = engine.createObject("Quarter", &panel.transform());
    auto& q = quarter.addComponent<RectTransform>();
    q.setAnchors({0.5f, 0.5f}, {1, 1});  // the top-right quarter of the panel
    q.sizeDelta = {-20, -20};
    GameObject& plain = engine.createObject("Plain", &quarter.transform());  // no RectTransform

    expectRect(*q.screenRect(), 1070, 550, 180, 80);
    auto plainFrame = uiFrameOf(plain);
    ASSERT_TRUE(plainFrame);
    expectRect(plainFrame->screenRect(), 1070, 550, 180, 80);

    // Scale works about the pivot and reaches everything below; a local offset moves the box
    // by that many of the parent's units.
    panel.transform().setLocalScale({2, 2, 1});
    expectRect(*panel.getComponent<RectTransform>()->screenRect(), 660, 340, 800, 400);
    expectRect(*q.screenRect(), 1080, 560, 360, 160);
    expectRect(uiFrameOf(plain)->screenRect(), 1080, 560, 360, 160);
    EXPECT_FLOAT_EQ(q.rect().width, 180);  // local units do not scale

    quarter.transform().setLocalPosition({-10, 5, 0});
    expectRect(*q.screenRect(), 1060, 570, 360, 160);
    q.setAnchoredPosition({10, -5});  // adds to the local offset
    expectRect(*q.screenRect(), 1080, 560, 360, 160);
}

TEST_F(RectLayout, OutsideACanvasThereIsNoScreenRectangle) {
    GameObject& loose = engine.createObject("Loose");
    auto& rt = loose.addComponent<RectTransform>();
    rt.place({0.5f, 0.5f}, {120, 40});
    EXPECT_FALSE(rt.screenRect());
    expectRect(rt.rect(), -60, -20, 120, 40);
    EXPECT_FALSE(uiFrameOf(loose));
}

TEST_F(RectLayout, CanvasScalesToFitTheReferenceInsideTheScreen) {
    struct Case {
        int w, h;
        float scale;
        glm::vec2 canvasSize;
    };
    const Case cases[] = {
        {1920, 1080, 1.f, {1920, 1080}},
        {1280, 720, 2.f / 3.f, {1920, 1080}},
        {3840, 2160, 2.f, {1920, 1080}},
        {2340, 1080, 1.f, {2340, 1080}},          // wider: extra width
        {1024, 768, 1024.f / 1920.f, {1920, 1440}},  // taller: extra height
    };
    // A 200x100 button 20 units in from the top-right corner, and one centred.
    GameObject& corner = engine.createObject("Corner", &canvasObj->transform());
    auto& c = corner.addComponent<RectTransform>();
    c.place({1, 1}, {200, 100}, {-120, -70});
    GameObject& mid = box("Mid", {0, 0}, {200, 100});
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
        Screen::setSize(k.w, k.h);
        EXPECT_NEAR(Canvas::scaleFactor(), k.scale, 1e-5f);
        EXPECT_NEAR(Canvas::size().x, k.canvasSize.x, 1e-2f);
        EXPECT_NEAR(Canvas::size().y, k.canvasSize.y, 1e-2f);
        const float s = k.scale;
        expectRect(*c.screenRect(), k.w - 220 * s, k.h - 120 * s, 200 * s, 100 * s);
        // The UI's own coordinates do not move with the screen for a centred element.
        const auto* m = mid.getComponent<RectTransform>();
        EXPECT_NEAR(m->canvasPosition().x, k.canvasSize.x / 2, 1e-2f);
        EXPECT_NEAR(m->canvasPosition().y, k.canvasSize.y / 2, 1e-2f);
    }
    Screen::setSize(0, 500);  // a minimised window keeps the last size
    EXPECT_EQ(Screen::width(), 1024);
}

}  // namespace
}  // namespace rb::test
