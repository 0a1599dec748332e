// The gameplay scene's head-up display and panels at the three screen shapes (layout_check.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "backends/layout_check.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace rb::test {
namespace {

using game::GameManager;

class GameplayLayout : public SceneLayout {
protected:
    GameManager& startRun(game::Splash::Gametype type) {
        game::Splash::Instance().gametype = type;
        engine().loadSceneAsync(scenes::kGameplayScene);
        step(3);
        return *GameManager::instance;
    }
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
    // The tutorial's hints keep clear of the challenge's targets beside them, boxes and all.
    const Rect targets = *gm.challengesObjs.front()->getComponent<Graphic>()->screenRect();
    for (int i = 0; i < 4; ++i) {
        GameObject& hint = *engine().findAllByName("TutorialStep_" + std::to_string(i), true).front();
        show(&hint);
        step();
        EXPECT_FALSE(overlaps(*hint.getComponent<Graphic>()->screenRect(), targets)) << hint.name();
        show(&hint, false);
    }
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

// The pause panel leaves the hearts to be seen beside it: neither its card nor any of its buttons
// lies over one, in full or, worse, leaving a sliver of it showing.
TEST_P(GameplayLayout, ThePausePanelLiesOverNoneOfTheHearts) {
    GameManager& gm = startRun(game::Splash::Gametype::Mission);
    gm.LvlDesSkipCallback();
    step(2);
    show(gm.PlayerHealthBar);
    show(gm.PausePanel);
    step();
    ASSERT_FALSE(gm.PlayerHealthHeart.empty());
    std::vector<UiElement> elements;
    collectUiElements(engine(), elements);
    const Transform& card = *gm.PausePanel->transform().find("Card");
    int buttons = 0;
    for (const UiElement& e : elements) {
        if (!e.object->transform().isChildOf(gm.PausePanel->transform())) continue;
        if (!e.object->getComponent<Button>() && &e.object->transform() != &card) continue;
        ++buttons;
        for (const Handle<GameObject>& heart : gm.PlayerHealthHeart)
            EXPECT_FALSE(overlaps(e.frame.screenRect(), *heart->getComponent<Graphic>()->screenRect()))
                << pathOf(*e.object) << " lies over " << heart->name();
    }
    EXPECT_GT(buttons, 8);
}

// A reward notice hides what it is put over: the payout table, the double button and the
// promotion beside them.
TEST_P(GameplayLayout, AResultPanelsRewardNoticeCoversTheTableAndThePromotion) {
    GameManager& gm = startRun(game::Splash::Gametype::Mission);
    gm.LvlDesSkipCallback();
    step(2);
    for (GameObject* panel : {gm.lvlCompletePanel.get(), gm.lvlFailPanel.get()}) {
        SCOPED_TRACE(panel->name());
        show(panel);
        GameObject& notice = panel->transform().find("reward_panel")->gameObject();
        notice.setActive(true);
        step(2);
        EXPECT_EQ(showingThrough(*panel, notice), 0);
        notice.setActive(false);
        show(panel, false);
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

// The left and right ends of the ink of `t` as it is drawn, in screen pixels.
std::pair<float, float> inkOf(const Text& t) {
    const UiFrame f = *uiFrameOf(t.gameObject());
    TextStyle style;
    style.pixelSize = static_cast<float>(t.fontSize) * f.scale.y;
    style.minPixelSize = static_cast<float>(t.minSize) * f.scale.y;
    style.alignment = t.alignment;
    style.wrap = t.wrap;
    style.bestFit = t.bestFit;
    TextLayouter layouter(font());
    TextLayout layout;
    layouter.layout(t.text, style, f.screenRect(), layout);
    const float pad = GlyphAtlas::kSpread * layout.pixelSize / GlyphAtlas::kBaseSize;
    float left = 1e9f, right = -1e9f;
    for (const PlacedGlyph& g : layout.glyphs) {
        left = std::min(left, g.min.x + pad);
        right = std::max(right, g.max.x - pad);
    }
    return {left, right};
}

// A challenge's targets read "20 / 20 S", not "20/ 20 S": what the run has stands a space apart
// from the total after it, even when both are as wide as they get.
TEST_P(GameplayLayout, AChallengeTargetsValueStandsASpaceApartFromItsTotal) {
    GameManager& gm = startRun(game::Splash::Gametype::Challenge);
    gm.LvlDesSkipCallback();
    step(2);
    for (auto& c : gm.challengesObjs) show(c);
    struct Pair {
        Handle<Text> value, total;
        const char* widest;
    };
    for (const Pair& p : {Pair{gm.challengetimertxt, gm.Totalchallengetimertxt, "90"},
                          Pair{gm.challengedistance, gm.Totalchallengedistance, "10"},
                          Pair{gm.challengeNeartomisstxt, gm.TotalchallengeNeartomisstxt, "35"}}) {
        p.value->text = p.widest;
        step();
        ASSERT_EQ(p.total->text.rfind("/ ", 0), 0u) << p.total->text;
        const float gap = inkOf(*p.total).first - inkOf(*p.value).second;
        const float space = 0.25f * static_cast<float>(p.value->fontSize) * uiFrameOf(p.value->gameObject())->scale.y;
        EXPECT_GE(gap, space) << "\"" << p.value->text << "\" and \"" << p.total->text << "\" run together";
    }
}

// The buttons along the bottom of the fail panel sit centred on its card whichever of them the
// run shows: an endless run, with no level to skip, has two.
TEST_P(GameplayLayout, TheFailPanelsButtonsAreCentredOnItsCardInEveryGameType) {
    using T = game::Splash::Gametype;
    for (T type : {T::Mission, T::Challenge, T::infinite}) {
        SCOPED_TRACE(static_cast<int>(type));
        GameManager& gm = startRun(type);
        gm.LvlDesSkipCallback();
        step(2);
        show(gm.lvlFailPanel);
        step();
        const Transform& P = gm.lvlFailPanel->transform();
        const Rect card = *P.find("Card")->gameObject().getComponent<Graphic>()->screenRect();
        float lo = 1e9f, hi = -1e9f;
        int shown = 0;
        for (const char* name : {"GotoHomeCallBack", "ReStartCallBack", "RewardVideoSkiplevelClick"}) {
            const GameObject& b = P.find(name)->gameObject();
            if (!b.activeInHierarchy()) continue;
            const Rect r = *b.getComponent<Graphic>()->screenRect();
            lo = std::min(lo, r.x);
            hi = std::max(hi, r.x + r.width);
            ++shown;
        }
        EXPECT_EQ(shown, type == T::infinite ? 2 : 3);
        EXPECT_NEAR((lo + hi) / 2, card.x + card.width / 2, 2.f) << "the row is off the card's middle";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameplayLayout, ::testing::ValuesIn(kAspects), aspectName);

}  // namespace
}  // namespace rb::test
