// The gameplay scene's head-up display and panels, laid out on a 16:9 screen, a 4:3 tablet and a
// 19.5:9 phone: every text fits its box, nothing lies off the screen, and buttons and texts do
// not cover one another. RB_TEST_PICTURES=DIR keeps a picture of every screen to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "backends/gl_fixture.h"
#include "game/profile/game_data.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/statics.h"
#include "platform/backends/gl/glyph_atlas.h"
#include "platform/backends/gl/text_layout.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "art/art.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::test {
namespace {

using game::GameManager;

struct Aspect {
    const char* name;
    int width, height;
};
void PrintTo(const Aspect& a, std::ostream* os) { *os << a.name << " (" << a.width << "x" << a.height << ")"; }

const Aspect kAspects[] = {{"16x9", 1920, 1080}, {"4x3", 1440, 1080}, {"19.5x9", 2340, 1080}};

const GlyphAtlas& font() {
    static GlyphAtlas atlas(GlyphAtlas::defaultFontPath());
    return atlas;
}

bool overlaps(const Rect& a, const Rect& b) {
    const Rect i = a.intersect(b);
    return i.width > 1.f && i.height > 1.f;
}

std::string pathOf(const GameObject& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->gameObject().name() + "/" + p;
    return p;
}

class GameplayLayout : public GlScene, public ::testing::WithParamInterface<Aspect> {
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
    GameManager& startRun(game::Splash::Gametype type) {
        game::Splash::Instance().gametype = type;
        engine().loadSceneAsync(scenes::kGameplayScene);
        step(3);
        return *GameManager::instance;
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

    static void show(Handle<GameObject> h, bool on = true) {
        if (GameObject* o = h.get()) o->setActive(on);
    }

    game::GameData data;
};

TEST_P(GameplayLayout, BriefingAndHudOfAMission) {
    GameManager& gm = startRun(game::Splash::Gametype::Mission);
    check("briefing", *gm.levelDescription);
    gm.LvlDesSkipCallback();
    step(2);
    // Everything the display can show at once, whatever the game type.
    show(gm.timerImage);
    show(gm.ProgressSlider->gameObject());
    show(gm.PlayerHealthBar);
    for (auto& c : gm.challengesObjs) show(c);
    show(gm.sideWaytextObj);
    check("head-up display", gm.AllgamePlayBtns->transform().parent()->gameObject());
}

TEST_P(GameplayLayout, PanelsOfARun) {
    GameManager& gm = startRun(game::Splash::Gametype::Mission);
    gm.LvlDesSkipCallback();
    step(2);
    struct Panel {
        const char* name;
        Handle<GameObject> object;
    };
    for (const Panel& p : {Panel{"pause", gm.PausePanel}, Panel{"revive offer", gm.ReviveReward_Panel},
                           Panel{"ad loading", gm.AdLoadingPanel}, Panel{"level complete", gm.lvlCompletePanel},
                           Panel{"level failed", gm.lvlFailPanel}}) {
        show(p.object);
        step();
        check(p.name, *p.object);
        if (Transform* notice = p.object->transform().find("reward_panel")) {
            notice->gameObject().setActive(true);
            step();
            check(std::string(p.name) + " with its reward notice", notice->gameObject());
            notice->gameObject().setActive(false);
        }
        show(p.object, false);
    }
}

// What is drawn is what is hit: a click at the middle of where the result panel's "doubled"
// notice draws its button closes the notice.
TEST_P(GameplayLayout, AClickAtTheDrawnMiddleOfTheDoubledNoticesButtonPressesIt) {
    GameManager& gm = startRun(game::Splash::Gametype::Mission);
    gm.LvlDesSkipCallback();
    step(2);
    show(gm.lvlCompletePanel);
    GameObject& notice = gm.lvlCompletePanel->transform().find("reward_panel")->gameObject();
    notice.setActive(true);
    step(2);
    GameObject& ok = notice.transform().find("RewardGotIt")->gameObject();
    ok.getComponent<Image>()->color = {1.f, 0.f, 1.f, 1.f};  // a colour nothing else has
    step();
    const PixelImage img = draw();
    int x0 = img.width, x1 = -1, y0 = img.height, y1 = -1;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgb c = pixelAt(img, x, y);
            if (c.r > 200 && c.b > 200 && c.g < 60) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    ASSERT_GE(x1, x0) << "the button is not drawn";
    const glm::vec2 middle{(x0 + x1 + 1) / 2.f, (y0 + y1 + 1) / 2.f};
    auto frame = [&](auto input) {
        Input::beginFrame();
        input();
        engine().runFrame(1 / 60.f);
    };
    frame([&] { Input::touchDown(0, middle); });
    frame([&] { Input::touchUp(0, middle); });
    step();
    EXPECT_FALSE(notice.activeSelf()) << "the press at the drawn middle missed the button";
}

INSTANTIATE_TEST_SUITE_P(Screens, GameplayLayout, ::testing::ValuesIn(kAspects),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

}  // namespace
}  // namespace rb::test
