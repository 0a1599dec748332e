#pragma once
// The layout check of a scene's screens on a 16:9 screen, a 4:3 tablet and a 19.5:9 phone: every
// text fits its box, nothing lies off the screen, and buttons and texts do not cover one another.
// The real scenes, booted from the boot scene, drawn with the GL backend. RB_TEST_PICTURES=DIR
// keeps a picture of every screen checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "art/art.h"
#include "backends/gl_fixture.h"
#include "game/profile/game_data.h"
#include "game/statics.h"
#include "platform/backends/gl/glyph_atlas.h"
#include "platform/backends/gl/text_layout.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::test {

struct Aspect {
    const char* name;
    int width, height;
};
inline void PrintTo(const Aspect& a, std::ostream* os) { *os << a.name << " (" << a.width << "x" << a.height << ")"; }

inline const Aspect kAspects[] = {{"16x9", 1920, 1080}, {"4x3", 1440, 1080}, {"19.5x9", 2340, 1080}};

inline const GlyphAtlas& font() {
    static GlyphAtlas atlas(GlyphAtlas::defaultFontPath());
    return atlas;
}

inline bool overlaps(const Rect& a, const Rect& b) {
    const Rect i = a.intersect(b);
    return i.width > 1.f && i.height > 1.f;
}

inline std::string pathOf(const GameObject& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

class SceneLayout : public GlScene, public ::testing::WithParamInterface<Aspect> {
protected:
    void SetUp() override {
        game::resetGameStatics();
        const Aspect a = GetParam();
        open(a.width, a.height, scenes::configureLayers);
        backend()->setSpriteAtlas(art::spriteAtlas());
        data = game::GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(scenes::buildList(data));
        engine().loadSceneNow(0);
        step();
    }
    void TearDown() override {
        platform.reset();
        game::resetGameStatics();
    }
    // What a player must be able to read and use under `root`: its texts, buttons and sliders.
    struct Item {
        GameObject* object;
        Rect rect;
        const Text* text;
        bool button;
    };
    std::vector<Item> itemsUnder(const GameObject& root) {
        std::vector<UiElement> elements;
        collectUiElements(engine(), elements);
        std::vector<Item> out;
        for (const UiElement& e : elements) {
            if (&e.object->transform() != &root.transform() && !e.object->transform().isChildOf(root.transform())) continue;
            // Entries a scrolling list holds out of its view are looked at once they are in it.
            if (!(e.visibleRect() == e.frame.screenRect())) continue;
            const Text* t = e.object->getComponent<Text>();
            if (t && (t->text.empty() || !t->enabled() || t->color.a <= 0.f)) t = nullptr;
            const bool control = e.object->getComponent<Button>() || e.object->getComponent<Slider>();
            if (!t && !control) continue;
            out.push_back({e.object, e.frame.screenRect(), t, control});
        }
        return out;
    }

    // The checks of one screen; `what` names it in failures.
    void check(const std::string& what, const GameObject& root) {
        const Rect screen = Screen::rect();
        const std::vector<Item> items = itemsUnder(root);
        EXPECT_FALSE(items.empty()) << what << ": nothing to read or press";
        TextLayouter layouter(font());
        TextLayout layout;
        for (const Item& it : items) {
            const Rect full = it.rect;
            EXPECT_TRUE(screen.intersect(full) == full) << what << ": " << pathOf(*it.object) << " leaves the screen";
            if (!it.text) continue;
            // The text fits its box at the size it is drawn.
            const UiFrame f = *uiFrameOf(*it.object);
            TextStyle style;
            style.pixelSize = static_cast<float>(it.text->fontSize) * f.scale.y;
            style.minPixelSize = static_cast<float>(it.text->minSize) * f.scale.y;
            style.alignment = it.text->alignment;
            style.wrap = it.text->wrap;
            style.bestFit = it.text->bestFit;
            style.lineSpacing = it.text->lineSpacing;
            layouter.layout(it.text->text, style, full, layout);
            float lo = full.y, hi = full.y + full.height, left = full.x, right = full.x + full.width;
            for (const PlacedGlyph& g : layout.glyphs) {
                // The ink, inside the distance field's margin.
                const float pad = GlyphAtlas::kSpread * layout.pixelSize / GlyphAtlas::kBaseSize;
                lo = std::min(lo, g.min.y + pad);
                hi = std::max(hi, g.max.y - pad);
                left = std::min(left, g.min.x + pad);
                right = std::max(right, g.max.x - pad);
            }
            const float slack = 2.f;
            EXPECT_TRUE(lo >= full.y - slack && hi <= full.y + full.height + slack && left >= full.x - slack &&
                        right <= full.x + full.width + slack)
                << what << ": \"" << it.text->text << "\" (" << pathOf(*it.object) << ") does not fit its box";
        }
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const Item &a = items[i], &b = items[j];
                // A label on its button, or a text inside another's box by design, belongs to it.
                if (a.object->transform().isChildOf(b.object->transform()) ||
                    b.object->transform().isChildOf(a.object->transform()))
                    continue;
                EXPECT_FALSE(overlaps(a.rect, b.rect))
                    << what << ": " << pathOf(*a.object) << " and " << pathOf(*b.object) << " cover each other";
            }
        if (std::getenv("RB_TEST_PICTURES")) {
            picture = what;
            draw();
        }
    }

    // How much of `scope` shows through the card of `notice` put over it: everything under
    // `scope` (but not the notice) that reaches into the card, and is not a backdrop larger than
    // it, is painted a colour nothing else has; returns the pixels of that colour, dimmed or not,
    // drawn on the card inside its round corners. The card is the notice's "Box" or "Card" child
    // when it has one.
    int showingThrough(const GameObject& scope, const GameObject& notice) {
        const GameObject* card = &notice;
        for (const char* name : {"Box", "Card"})
            if (Transform* t = notice.transform().find(name)) card = &t->gameObject();
        const Rect cover = *card->getComponent<Graphic>()->screenRect();
        std::vector<UiElement> elements;
        collectUiElements(engine(), elements);
        int painted = 0;
        for (const UiElement& e : elements) {
            const Transform& t = e.object->transform();
            if (!t.isChildOf(scope.transform()) || t.isChildOf(notice.transform())) continue;
            const Rect r = e.frame.screenRect();
            if (!overlaps(r, cover) || r.width * r.height >= cover.width * cover.height) continue;
            for (auto& c : e.object->components())
                if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                    g->color = {1.f, 0.f, 1.f, 1.f};
                    if (auto* img = dynamic_cast<Image*>(g)) img->sprite.clear();
                    ++painted;
                }
        }
        EXPECT_GT(painted, 3) << "nothing under the notice to look for";
        step();
        const PixelImage img = draw();
        int shown = 0;
        const int inset = 40;  // pixels: the card's round corners
        for (int y = static_cast<int>(cover.y) + inset; y < static_cast<int>(cover.y + cover.height) - inset; ++y)
            for (int x = static_cast<int>(cover.x) + inset; x < static_cast<int>(cover.x + cover.width) - inset; ++x) {
                const Rgb c = pixelAt(img, x, y);
                if (c.r > 40 && c.b > 40 && c.g * 4 < std::min(c.r, c.b) && std::abs(c.r - c.b) * 4 < std::max(c.r, c.b)) ++shown;
            }
        return shown;
    }

    static void show(Handle<GameObject> h, bool on = true) {
        if (GameObject* o = h.get()) o->setActive(on);
    }

    game::GameData data;
};

// Names the parameterised cases after the screen shapes.
inline std::string aspectName(const ::testing::TestParamInfo<Aspect>& info) {
    std::string n = info.param.name;
    std::replace(n.begin(), n.end(), '.', '_');
    return n;
}

}  // namespace rb::test
