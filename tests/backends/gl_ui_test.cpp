// The UI pass drawn offscreen and read back: fills, text, buttons where they are hit, clipping,
// nine-slice sprites and batching.
#include <gtest/gtest.h>

#include <string>

#include "backends/gl_fixture.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_atlas.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shine.h"
#include "platform/ui/text.h"

namespace rb::test {
namespace {

// Pixels brighter than `threshold` (summed channels), as a box in pixels from the bottom-left.
struct Ink {
    int count = 0;
    // An empty box starts inside out, so the first bright pixel sets all four sides. The ends are
    // inclusive: the width is x1 - x0 + 1. With no ink, count stays 0 and the sides mean nothing.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Ink inkOf(const PixelImage& img, int threshold = 60) {
    Ink k;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (pixelAt(img, x, y).sum() > threshold) {
                ++k.count;
                k.x0 = std::min(k.x0, x);
                k.y0 = std::min(k.y0, y);
                k.x1 = std::max(k.x1, x);
                k.y1 = std::max(k.y1, y);
            }
    return k;
}

class UiDraw : public GlScene {
protected:
    void SetUp() override { build(960, 540); }
    void build(int width, int height) {
        open(width, height);
        canvasObj = &engine().createObject("Canvas");
        canvasObj->addComponent<Canvas>();
        canvasObj->setTag("UICanvas");
        events = &engine().createObject("EventSystem").addComponent<EventSystem>();
        backend()->setSpriteAtlas(nullptr);
    }
    // Canvas units; at 960x540 one unit is half a pixel.
    GameObject& element(glm::vec2 anchor, glm::vec2 size, glm::vec2 pos, GameObject* parent = nullptr) {
        GameObject& o = engine().createObject("E", &(parent ? parent : canvasObj)->transform());
        o.addComponent<RectTransform>().place(anchor, size, pos);
        return o;
    }
    Image& image(glm::vec2 size, glm::vec4 color, glm::vec2 pos = {0.f, 0.f}, GameObject* parent = nullptr) {
        Image& img = element({0.5f, 0.5f}, size, pos, parent).addComponent<Image>();
        img.color = color;
        return img;
    }
    // A square sprite of `size` px: a red frame `frameWidth` px wide around white, sliced
    // `border` px in. By default "frame", 16 px, whose 4 px frame is its nine-slice border.
    void useFrameSprite(const std::string& name = "frame", int size = 16, float border = 4.f, int frameWidth = 4) {
        SpriteSource s{name, PixelImage(size, size), {border, border, border, border}};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool onFrame = x < frameWidth || y < frameWidth || x >= size - frameWidth || y >= size - frameWidth;
                std::uint8_t* p = s.image.at(x, y);
                p[0] = 255;
                p[1] = p[2] = onFrame ? 0 : 255;
                p[3] = 255;
            }
        std::vector<SpriteSource> list;
        list.push_back(std::move(s));
        backend()->setSpriteAtlas(std::make_shared<SpriteAtlas>(SpriteAtlas::pack(std::move(list))));
    }
    void frame(const std::function<void()>& input = {}) {
        Input::beginFrame();
        if (input) input();
        engine().runFrame(1 / 60.f);
    }

    GameObject* canvasObj = nullptr;
    EventSystem* events = nullptr;
};

TEST_F(UiDraw, HorizontalAndVerticalFillsColourTheirShareOfTheBox) {
    // 800x400 units = 400x200 pixels around the centre (480, 270).
    Image& img = image({800.f, 400.f}, {0.f, 1.f, 0.f, 1.f});
    img.filled = true;
    img.setFillAmount(0.5f);
    PixelImage p = draw();
    // The box runs from x 280 to 680, and half of its 400 pixels lights 280 to 479. The samples at
    // 479 and 481 stand on either side of the cut.
    EXPECT_GT(pixelAt(p, 280 + 100, 270).g, 250);  // left half
    EXPECT_GT(pixelAt(p, 280 + 199, 270).g, 250);
    EXPECT_LT(pixelAt(p, 280 + 201, 270).g, 5);  // right half stays empty
    EXPECT_LT(pixelAt(p, 280 + 300, 270).g, 5);

    img.fillMethod = FillMethod::Vertical;
    // A quarter of 200 pixels is 50, so rows 170 to 219 are lit; the samples are at 195 and 245.
    img.setFillAmount(0.25f);
    p = draw();
    EXPECT_GT(pixelAt(p, 480, 170 + 25).g, 250);  // the bottom quarter
    EXPECT_LT(pixelAt(p, 480, 170 + 75).g, 5);
}

TEST_F(UiDraw, ARadialFillColoursTheSectorClockwiseFromTheTop) {
    Image& img = image({400.f, 400.f}, {1.f, 1.f, 1.f, 1.f});  // 200x200 pixels
    img.filled = true;
    img.fillMethod = FillMethod::Radial360;
    // Samples a point 70 pixels from the centre, well inside the box's half width of 100. The
    // angle runs clockwise from the top, hence sine for x and cosine for y: 90 degrees is the
    // point (550, 270), to the right.
    auto lit = [&](const PixelImage& p, float degrees) {
        const float a = glm::radians(degrees);
        return pixelAt(p, 480 + static_cast<int>(std::lround(70.f * std::sin(a))),
                       270 + static_cast<int>(std::lround(70.f * std::cos(a))))
                   .sum() > 600;
    };
    struct Case {
        float fill;
        float inside, outside;
    };
    // The fills end at 90, 225 and 324 degrees, and the samples lie on both sides of those ends.
    // The one at 340 degrees would light up if a quarter were filled counter-clockwise.
    for (Case c : {Case{0.25f, 20.f, 110.f}, Case{0.25f, 80.f, 340.f}, Case{0.625f, 200.f, 250.f}, Case{0.9f, 310.f, 335.f}}) {
        img.setFillAmount(c.fill);
        const PixelImage p = draw();
        EXPECT_TRUE(lit(p, c.inside)) << "fill " << c.fill << " at " << c.inside;
        EXPECT_FALSE(lit(p, c.outside)) << "fill " << c.fill << " at " << c.outside;
    }
    img.setFillAmount(0.f);
    EXPECT_EQ(inkOf(draw()).count, 0);
}

TEST_F(UiDraw, TextGlyphsFallInsideTheTextsBox) {
    struct Case {
        const char* text;
        glm::vec2 size;
        TextAnchor align;
        bool bestFit;
    };
    const Case cases[] = {
        {"Speed 123 km/h", {900.f, 120.f}, TextAnchor::MiddleCenter, false},
        {"Left", {700.f, 120.f}, TextAnchor::UpperLeft, false},
        {"Right", {700.f, 120.f}, TextAnchor::LowerRight, false},
        {"Drive 3 km, make 10 near misses and keep above 80 km/h for 20 seconds", {600.f, 200.f},
         TextAnchor::MiddleCenter, true},
    };
    for (const Case& c : cases) {
        GameObject& o = element({0.5f, 0.5f}, c.size, {0.f, 0.f});
        Text& t = o.addComponent<Text>();
        t.text = c.text;
        t.fontSize = 80;
        t.alignment = c.align;
        t.bestFit = c.bestFit;
        // The higher threshold leaves out the faintest edge pixels of the glyphs.
        const Ink ink = inkOf(draw(), 200);
        // A quarter of the size, because a unit is half a pixel here: a box 900 units wide reaches
        // 225 pixels to each side of x 480.
        const float hw = c.size.x / 4.f, hh = c.size.y / 4.f;  // half the box in pixels
        // Guards the four checks below, which an empty picture would pass: its x0 and y0 are huge
        // and its x1 and y1 are -1.
        EXPECT_GT(ink.count, 200) << c.text;
        EXPECT_GE(ink.x0, 480 - hw - 0.5f) << c.text;
        EXPECT_LE(ink.x1, 480 + hw + 0.5f) << c.text;
        EXPECT_GE(ink.y0, 270 - hh - 0.5f) << c.text;
        EXPECT_LE(ink.y1, 270 + hh + 0.5f) << c.text;
        // The alignment checks allow a few pixels between the edge of the box and the first ink,
        // since glyphs do not fill their line to the edge.
        if (c.align == TextAnchor::UpperLeft) {
            EXPECT_LT(ink.x0, 480 - hw + 8) << "starts at the left edge";
            EXPECT_GT(ink.y1, 270 + hh - 12) << "hangs from the top";
        }
        if (c.align == TextAnchor::LowerRight) {
            EXPECT_GT(ink.x1, 480 + hw - 8) << "ends at the right edge";
        }
        // Hidden so that the next case measures only its own ink.
        o.setActive(false);
    }
}

TEST_F(UiDraw, AButtonIsDrawnExactlyWhereItIsHitAtAnyWindowSize) {
    // Besides 16:9 the list has a narrower shape at two sizes and a wider one, so both the canvas
    // scale and the place of the bottom-right anchor change from case to case.
    for (auto [sw, sh] : {std::pair{960, 540}, {800, 600}, {1170, 540}, {640, 480}}) {
        build(sw, sh);
        int clicks = 0;
        GameObject& o = element({1.f, 0.f}, {320.f, 120.f}, {-380.f, 160.f});
        auto& img = o.addComponent<Image>();
        img.color = {1.f, 1.f, 1.f, 1.f};
        o.addComponent<Button>().onClick.add([&] { ++clicks; });
        frame();
        const Ink ink = inkOf(draw());
        const Rect hit = *img.screenRect();
        // At some sizes the edges of the hit box can fall between pixels, so they are rounded to
        // the nearest one before the comparison. The ink's last pixel is inclusive, which is why 1
        // is added to it for the right and top edges.
        EXPECT_EQ(ink.x0, static_cast<int>(std::lround(hit.x))) << sw << "x" << sh;
        EXPECT_EQ(ink.y0, static_cast<int>(std::lround(hit.y))) << sw << "x" << sh;
        EXPECT_EQ(ink.x1 + 1, static_cast<int>(std::lround(hit.x + hit.width))) << sw << "x" << sh;
        EXPECT_EQ(ink.y1 + 1, static_cast<int>(std::lround(hit.y + hit.height))) << sw << "x" << sh;
        // A press at the centre of the drawn pixels is a click on it; one just outside is not.
        const glm::vec2 centre{(ink.x0 + ink.x1 + 1) / 2.f, (ink.y0 + ink.y1 + 1) / 2.f};
        frame([&] { Input::touchDown(0, centre); });
        frame([&] { Input::touchUp(0, centre); });
        // The drawn right edge is at ink.x1 + 1, so this point is half a pixel beyond it.
        const glm::vec2 outside{ink.x1 + 1.5f, centre.y};
        frame([&] { Input::touchDown(0, outside); });
        frame([&] { Input::touchUp(0, outside); });
        // One click in all: the press at the centre counted and the one outside did not.
        EXPECT_EQ(clicks, 1) << sw << "x" << sh;
    }
}

TEST_F(UiDraw, AMaskClipsWhatLiesOutsideItsBox) {
    GameObject& viewport = element({0.5f, 0.5f}, {400.f, 400.f}, {0.f, 0.f});
    viewport.addComponent<RectMask>();
    // 600x100 pixels in a mask of 200x200: the sides are cut to x 380 to 579, while the height of
    // 100 fits and must come through whole.
    image({1200.f, 200.f}, {1.f, 0.f, 0.f, 1.f}, {0.f, 0.f}, &viewport);
    const Ink ink = inkOf(draw());
    EXPECT_EQ(ink.x0, 380);
    EXPECT_EQ(ink.x1, 579);
    EXPECT_EQ(ink.y1 - ink.y0 + 1, 100);
}

TEST_F(UiDraw, ASlicedSpriteKeepsItsCornersAtAnySize) {
    useFrameSprite();
    Image& img = image({800.f, 200.f}, glm::vec4(1.f));  // 400x100 pixels, corners 4 units = 2 px
    img.sprite = "frame";
    const PixelImage p = draw();
    EXPECT_LT(pixelAt(p, 280 + 0, 270).g, 40);   // the frame on the left edge
    // Stretched with the sprite, the border would be 4/16 of 400 pixels, that is 100 wide, and
    // this sample would be red.
    EXPECT_GT(pixelAt(p, 280 + 12, 270).g, 220);  // white just inside it, not a stretched border
    EXPECT_GT(pixelAt(p, 480, 270).g, 220);
    EXPECT_LT(pixelAt(p, 480, 220).g, 40);  // the bottom edge
}

TEST_F(UiDraw, AFilledBarIsItsSlicedSpriteCutAtTheFill) {
    useFrameSprite();
    Image& img = image({800.f, 200.f}, glm::vec4(1.f));  // 400x100 pixels from x 280, frame 2 px
    img.sprite = "frame";
    img.filled = true;
    struct Case {
        FillMethod method;
        float amount;
        int lastX, lastY;  // the last lit pixel along the fill
    };
    // The bar covers x 280 to 679 and y 220 to 319. Half of 400 pixels ends at 280 + 199, all of
    // them at 280 + 399, and half of the height of 100 at 220 + 49.
    for (Case c : {Case{FillMethod::Horizontal, 0.5f, 280 + 199, 270}, Case{FillMethod::Horizontal, 1.f, 280 + 399, 270},
                   Case{FillMethod::Vertical, 0.5f, 480, 220 + 49}}) {
        img.fillMethod = c.method;
        img.setFillAmount(c.amount);
        const PixelImage p = draw();
        SCOPED_TRACE(c.amount);
        // The start keeps the sprite's own border, not the border stretched over the bar.
        EXPECT_LT(pixelAt(p, 280 + 0, 240).g, 40);
        // Row 240 and column 300 lie within the lit part in all three cases, so the same four
        // samples serve both fill directions.
        EXPECT_GT(pixelAt(p, 280 + 12, 240).g, 220);
        EXPECT_LT(pixelAt(p, 300, 220 + 0).g, 40);
        EXPECT_GT(pixelAt(p, 300, 220 + 12).g, 220);
        // Used as 0 or 1 to step along the fill: x moves when it is horizontal, y when it is
        // vertical.
        const bool across = c.method == FillMethod::Horizontal;
        EXPECT_GT(pixelAt(p, c.lastX, c.lastY).r, 200);
        // The next check steps one pixel back from the last lit one instead. The frame is 2 pixels
        // thick, so on the full bar that pixel (x 678) is still red, and on a half-filled one it
        // is the white middle.
        EXPECT_LT(pixelAt(p, c.lastX + across, c.lastY + !across).r, 5);  // nothing past the fill
        // The far border appears only once the bar is full.
        EXPECT_EQ(pixelAt(p, c.lastX - 1 + !across, c.lastY - !across).g < 40, c.amount == 1.f);
    }
}

TEST_F(UiDraw, AFocusedInputFieldShowsACaretAfterItsText) {
    GameObject& o = element({0.5f, 0.5f}, {600.f, 100.f}, {0.f, 0.f});
    auto& field = o.addComponent<InputField>();
    Text& t = element({0.5f, 0.5f}, {600.f, 100.f}, {0.f, 0.f}, &o).addComponent<Text>();
    // With the text held at the left, its letters stay in place when the field gets the focus, and
    // ink further right can only be the caret.
    t.alignment = TextAnchor::MiddleLeft;
    field.textComponent = &t;
    field.text = "ab";
    frame();
    // The same text without the focus, as the baseline for the caret.
    const Ink unfocused = inkOf(draw(), 200);
    field.activate();
    frame();
    const Ink focused = inkOf(draw(), 200);
    EXPECT_GT(focused.count, unfocused.count);
    EXPECT_GT(focused.x1, unfocused.x1) << "the caret stands right of the last letter";
}

TEST_F(UiDraw, AWholeUiOfImagesAndTextsIsOneDraw) {
    for (int i = 0; i < 30; ++i) {
        // Neighbours are 55 units apart and 80 wide, so they overlap. Images and texts are also
        // created in turn, and the whole still has to go out in one draw.
        image({80.f, 80.f}, {0.5f, 0.5f, 1.f, 1.f}, {-800.f + 55.f * i, 0.f});
        Text& t = element({0.5f, 0.5f}, {200.f, 60.f}, {-800.f + 55.f * i, 200.f}).addComponent<Text>();
        t.text = std::to_string(i);
    }
    draw();
    EXPECT_EQ(backend()->stats().drawCalls, 1);
}

}  // namespace
}  // namespace rb::test
namespace rb::test {
namespace {
TEST_F(UiDraw, ASlicedSpriteSqueezedBetweenItsBordersKeepsItsEdgesSharp) {
    // A button little taller than its two borders squeezes the middle row of slices eightfold
    // upright but not across: its side edges must stay as thin as at the corners.
    build(1920, 1080);  // a unit a pixel
    useFrameSprite("edged", 64, 16.f, 2);
    image({400.f, 36.f}, glm::vec4(1.f)).sprite = "edged";  // x 760 to 1160, y 522 to 558
    const PixelImage p = draw();
    for (int y : {526, 540, 554}) {  // in a bottom corner, the squeezed middle, a top corner
        SCOPED_TRACE(y);
        EXPECT_LT(pixelAt(p, 760, y).g, 60) << "the edge";
        EXPECT_GT(pixelAt(p, 764, y).g, 220) << "white just inside it";
        EXPECT_GT(pixelAt(p, 1155, y).g, 220);
        EXPECT_LT(pixelAt(p, 1159, y).g, 60);
    }
}

TEST_F(UiDraw, TheTextureMipLimitDropsTheSpritesFinestDetail) {
    // One-pixel stripes, drawn one sprite pixel to one screen pixel (1920x1080: a unit a pixel).
    build(1920, 1080);
    SpriteSource s{"stripes", PixelImage(32, 32), {}};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            std::uint8_t* p = s.image.at(x, y);
            p[0] = p[1] = p[2] = x % 2 ? 255 : 0;
            p[3] = 255;
        }
    std::vector<SpriteSource> list;
    list.push_back(std::move(s));
    backend()->setSpriteAtlas(std::make_shared<SpriteAtlas>(SpriteAtlas::pack(std::move(list))));
    image({32.f, 32.f}, glm::vec4(1.f)).sprite = "stripes";
    // Two neighbouring columns, one black and one white in the sprite; the absolute difference
    // makes it unimportant which is which. Each call draws again, so a changed limit is picked up.
    auto contrast = [&] {
        const PixelImage p = draw();
        return std::abs(pixelAt(p, 960, 540).g - pixelAt(p, 961, 540).g);
    };
    EXPECT_GT(contrast(), 200);
    // Leaves out the full-size level. In the next one each pixel averages a black and a white
    // column, which turns the stripes into an even grey.
    RenderSettings::setGlobalTextureMipmapLimit(1);
    EXPECT_LT(contrast(), 40) << "the stripes survive at half the texture's size";
}
}  // namespace
}  // namespace rb::test
namespace rb::test {
namespace {
TEST_F(UiDraw, TheGamepadsSelectionWearsAFrameJustOutsideItWhateverItsColour) {
    // "ring": a 16 px white frame, 4 px thick (its nine-slice border), clear in the middle.
    auto useRing = [this] {
        SpriteSource ring{"ring", PixelImage(16, 16), {4.f, 4.f, 4.f, 4.f}};
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                std::uint8_t* p = ring.image.at(x, y);
                p[0] = p[1] = p[2] = 255;
                p[3] = x < 4 || y < 4 || x >= 12 || y >= 12 ? 255 : 0;
            }
        std::vector<SpriteSource> list;
        list.push_back(std::move(ring));
        backend()->setSpriteAtlas(std::make_shared<SpriteAtlas>(SpriteAtlas::pack(std::move(list))));
        // Set on the current event system, so this has to run after each build(), which makes a
        // new one and clears the atlas.
        events->padFrameSprite = "ring";
    };
    // Neither the orange button (green about 128) nor the white sprite without a tint (blue 255)
    // passes for yellow.
    auto yellow = [](Rgb c) { return c.r > 200 && c.g > 190 && c.b < 60; };
    // An orange button of 200x100 units (100x50 pixels at the middle, x 430 to 530); the frame
    // lies 8 units (4 pixels) outside it.
    struct Case {
        const char* what;
        glm::vec2 maskSize, maskPos;  // no mask when empty
        bool rightFramed;
    };
    // The second mask covers x 430 to 530, exactly the button, so a frame clipped by it would not
    // show at all. The third covers x 380 to 480 and hides the button from 480 on.
    const Case cases[] = {
        {"no mask", {0.f, 0.f}, {0.f, 0.f}, true},
        {"a mask that ends at the button's edges", {200.f, 100.f}, {0.f, 0.f}, true},
        {"a mask that cuts the button's right half away", {200.f, 300.f}, {-100.f, 0.f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(960, 540);
        useRing();
        GameObject* parent = nullptr;
        if (c.maskSize.x > 0.f) {
            parent = &element({0.5f, 0.5f}, c.maskSize, c.maskPos);
            parent->addComponent<RectMask>();
        }
        // The position is relative to the mask, so taking the mask's offset away keeps the button
        // in the middle of the screen. For the third mask, -100 and +100 units cancel out.
        Image& img = image({200.f, 100.f}, {1.f, 0.5f, 0.f, 1.f}, -c.maskPos, parent);
        img.gameObject().addComponent<Button>();
        frame();
        const PixelImage before = draw();
        EXPECT_FALSE(yellow(pixelAt(before, 427, 270)));
        // The button is the only thing that can be selected, so one press of the d-pad selects it.
        frame([] { Input::setPadButton(PadButton::DpadDown, true); });
        frame([] { Input::setPadButton(PadButton::DpadDown, false); });
        ASSERT_EQ(events->padSelection(), &img.gameObject());
        const PixelImage after = draw();
        // The frame fills the 4 pixels next to each edge: x 426 to 429 on the left, y 295 to 298
        // above and x 530 to 533 on the right.
        EXPECT_TRUE(yellow(pixelAt(after, 427, 270)));  // left of the button
        EXPECT_TRUE(yellow(pixelAt(after, 460, 297)));  // above it
        EXPECT_EQ(yellow(pixelAt(after, 532, 270)), c.rightFramed);
        EXPECT_FALSE(yellow(pixelAt(after, 460, 270)));  // its middle keeps its own colour
        EXPECT_FALSE(yellow(pixelAt(after, 420, 270)));  // and the frame hugs it
    }
}

TEST_F(UiDraw, TheShineSweepsALightBandAcrossItsElementOnly) {
    Image& img = image({800.f, 200.f}, {0.2f, 0.3f, 0.8f, 1.f});
    auto& shine = img.gameObject().addComponent<Shine>();
    shine.speed = 0.5f;
    // Switched off for the first picture, which gives the element's plain colour to compare with
    // pixel by pixel.
    shine.setEnabled(false);
    const PixelImage before = draw();
    shine.setEnabled(true);
    step(30);  // half a second: the band is in the middle
    const PixelImage during = draw();
    int brighter = 0, outside = 0;
    for (int y = 0; y < during.height; ++y)
        for (int x = 0; x < during.width; ++x) {
            // The element's box: 800x200 units are 400x100 pixels around (480, 270).
            const bool in = x >= 280 && x < 680 && y >= 220 && y < 320;
            const int d = pixelAt(during, x, y).sum() - pixelAt(before, x, y).sum();
            // Counts the pixel for the element or for its surroundings; changes of 60 or less over
            // the three channels are ignored.
            if (d > 60) (in ? brighter : outside) += 1;
        }
    EXPECT_GT(brighter, 400);
    // Half of the element's 40000 pixels is 20000.
    EXPECT_LT(brighter, 400 * 100 / 2) << "the band lights part of the element, not all of it";
    EXPECT_EQ(outside, 0);
}
}  // namespace
}  // namespace rb::test
