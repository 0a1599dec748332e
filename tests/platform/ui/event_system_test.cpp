// Pointer events: which element a press reaches, what makes a click, held controls, the
// selected element, drags in a scroll view and clipping.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/event_trigger.h"
#include "platform/ui/pad_press.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_scene.h"

namespace rb::test {
namespace {

using PointerEvents = UiScene;

TEST_F(PointerEvents, ThePressGoesToTheTopmostShownRaycastTarget) {
    // Three buttons stacked on one spot, in draw order: under, over (later sibling), and a
    // child of `over`, drawn last.
    int under = 0, over = 0, child = 0;
    Button& a = button("Under", {0, 0}, {200, 200}, under);
    Button& b = button("Over", {0, 0}, {200, 200}, over);
    Button& c = button("Child", {0, 0}, {100, 100}, child, &b.gameObject());
    const glm::vec2 spot = at(0, 0);
    struct Step {
        const char* what;
        std::function<void()> change;
        int under, over, child;  // clicks after the tap
    };
    const Step steps[] = {
        {"the child is drawn last", [] {}, 0, 0, 1},
        {"a graphic that is not a raycast target lets it through",
         [&] { c.gameObject().getComponent<Image>()->raycastTarget = false; }, 0, 1, 1},
        {"a disabled graphic lets it through",
         [&] {
             c.gameObject().getComponent<Image>()->raycastTarget = true;
             c.gameObject().getComponent<Image>()->setEnabled(false);
         },
         0, 2, 1},
        {"a hidden panel takes nothing, nor anything on it", [&] { b.gameObject().setActive(false); }, 1, 2, 1},
        {"a later canvas is drawn over an earlier one",
         [&] {
             b.gameObject().setActive(true);
             GameObject& top = engine.createObject("Overlay");
             top.addComponent<Canvas>();
             box("Blocker", {0, 0}, {300, 300}, &top);  // an image with no handler
         },
         1, 2, 1},
        {"a higher sorting order wins over creation order",
         [&] {
             canvas->sortingOrder = 1;
             c.gameObject().getComponent<Image>()->setEnabled(true);
         },
         1, 2, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        tap(spot);
        EXPECT_EQ(under, s.under);
        EXPECT_EQ(over, s.over);
        EXPECT_EQ(child, s.child);
    }
    (void)a;
}

TEST_F(PointerEvents, AClickIsADownAndAnUpOnTheSameButton) {
    int left = 0, right = 0;
    button("Left", {-200, 0}, {200, 200}, left);
    Button& r = button("Right", {200, 0}, {200, 200}, right);

    press(at(-200, 0));
    release(at(200, 0));  // slid over to the other button
    EXPECT_EQ(left + right, 0);

    press(at(0, 0));  // between them: on the canvas only
    release(at(200, 0));
    EXPECT_EQ(right, 0);

    press(at(200, 0));
    EXPECT_TRUE(r.isPressed());
    drag(at(500, 0));  // off and back on before letting go
    drag(at(210, 10));
    EXPECT_EQ(right, 0);
    release(at(210, 10));
    EXPECT_EQ(right, 1);
    EXPECT_FALSE(r.isPressed());

    // Down and up between two frames (a quick tap) is still a click.
    frame([] {
        Input::touchDown(0, at(200, 0));
        Input::touchUp(0, at(200, 0));
    });
    EXPECT_EQ(right, 2);
    EXPECT_EQ(left, 0);
}

TEST_F(PointerEvents, ANonInteractableButtonTakesThePressAndDoesNothing) {
    int behind = 0, locked = 0;
    button("Behind", {0, 0}, {300, 300}, behind);
    Button& b = button("Locked", {0, 0}, {200, 200}, locked);
    b.interactable = false;
    press(at(0, 0));
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(b.gameObject().getComponent<Image>()->drawColor(), b.disabledColor);
    release(at(0, 0));
    EXPECT_EQ(behind + locked, 0);

    b.interactable = true;
    press(at(0, 0));
    EXPECT_EQ(b.gameObject().getComponent<Image>()->drawColor(), b.pressedColor);
    release(at(0, 0));
    EXPECT_EQ(locked, 1);
    EXPECT_EQ(b.gameObject().getComponent<Image>()->drawColor(), glm::vec4(1.f));
}

TEST_F(PointerEvents, AHeldControlStaysHeldUntilThePointerLetsGo) {
    GameObject& pad = box("Controller Buttons", {-600, -300}, {400, 200});
    auto& left = box("Left", {-100, 0}, {200, 200}, &pad).addComponent<HoldProbe>();
    auto& right = box("Right", {100, 0}, {200, 200}, &pad).addComponent<HoldProbe>();
    const glm::vec2 onLeft = at(-700, -300), onRight = at(-500, -300);

    press(onLeft);
    EXPECT_TRUE(left.held);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(left.held);
    EXPECT_EQ(left.downs, 1);

    // A second finger on the other control while the first still holds.
    frame([&] { Input::touchDown(1, onRight); });
    EXPECT_TRUE(left.held);
    EXPECT_TRUE(right.held);
    frame([&] { Input::touchUp(1, onRight); });
    EXPECT_FALSE(right.held);
    EXPECT_TRUE(left.held);

    // Sliding off and letting go elsewhere ends the hold without a click.
    drag(at(0, 0));
    EXPECT_TRUE(left.held);
    release(at(0, 0));
    EXPECT_FALSE(left.held);
    EXPECT_EQ(left.ups, 1);
    EXPECT_EQ(left.clicks, 0);

    // A control hidden while held hears the finger let go, and nothing else.
    press(onLeft);
    pad.setActive(false);
    release(onLeft);
    EXPECT_FALSE(left.held);
    EXPECT_EQ(left.ups, 2);
    EXPECT_EQ(left.clicks, 0);
}

TEST_F(PointerEvents, EventTriggerListenersAndHandlersUpTheChain) {
    GameObject& area = box("DragArea", {0, 0}, {400, 400});
    auto& trigger = area.addComponent<EventTrigger>();
    std::vector<std::string> heard;
    trigger.pointerDown.add([&] { heard.push_back("down"); });
    trigger.pointerUp.add([&] { heard.push_back("up"); });
    trigger.pointerClick.add([&] { heard.push_back("click"); });
    // A label on the area: its graphic takes the press, the area's handler gets it.
    GameObject& label = engine.createObject("Label", &area.transform());
    label.addComponent<Text>().text = "drag";
    tap(at(10, 10));
    EXPECT_THAT(heard, ::testing::ElementsAre("down", "up", "click"));
}

TEST_F(PointerEvents, APressSelectsItsElementAndAPressOnNothingClears) {
    int clicks = 0;
    Button& b = button("PlayBtnClick", {0, 0}, {200, 100}, clicks);
    box("Backdrop", {0, 300}, {400, 200});  // an image without a handler

    EXPECT_EQ(events->selected(), nullptr);
    press(at(0, 0));
    EXPECT_EQ(events->selected(), &b.gameObject());
    release(at(0, 0));
    EXPECT_EQ(EventSystem::currentSelected(), &b.gameObject());  // stays after the release
    tap(at(0, 300));
    EXPECT_EQ(events->selected(), nullptr);
    tap(at(0, 0));
    tap(at(800, -500));  // the bare screen
    EXPECT_EQ(events->selected(), nullptr);
}

TEST_F(PointerEvents, TheDpadStepsOnlyToWhatLiesThatWay) {
    // The home panel's shape: a bottom row whose middle button is taller (its centre a little
    // higher), two arrows above it, a link on the left edge and a close button in the corner.
    int clicks = 0;
    GameObject& garage = button("Garage", {-300, -400}, {200, 80}, clicks).gameObject();
    GameObject& play = button("Play", {0, -390}, {300, 110}, clicks).gameObject();
    GameObject& settings = button("Settings", {300, -400}, {200, 80}, clicks).gameObject();
    button("Previous", {-200, -150}, {80, 80}, clicks);
    GameObject& next = button("Next", {180, -150}, {80, 80}, clicks).gameObject();
    GameObject& link = button("MoreGames", {-800, 0}, {200, 60}, clicks).gameObject();
    GameObject& close = button("Exit", {-900, 480}, {80, 80}, clicks).gameObject();
    struct Case {
        GameObject* from;
        PadButton press;
        GameObject* to;
    };
    const Case cases[] = {
        {&play, PadButton::DpadDown, &play},  // nothing below the bottom row
        {&garage, PadButton::DpadDown, &garage},
        {&settings, PadButton::DpadRight, &settings},
        {&play, PadButton::DpadLeft, &garage},
        {&play, PadButton::DpadRight, &settings},
        {&play, PadButton::DpadUp, &next},  // the nearer of the two up there
        {&link, PadButton::DpadLeft, &link},  // the corner is up, not left
        {&link, PadButton::DpadUp, &close},
        {&close, PadButton::DpadDown, &link},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->name() + " " + padButtonName(c.press));
        events->setSelected(c.from);
        frame([&] { Input::setPadButton(c.press, true); });
        frame([&] { Input::setPadButton(c.press, false); });
        EXPECT_EQ(events->selected(), c.to) << events->selected()->name();
    }
}

// A panel just opened has nothing selected: A frames what is in its middle and presses nothing;
// the next A presses it.
TEST_F(PointerEvents, AWithNothingSelectedSelectsTheMiddleFirst) {
    int clicks[3] = {};
    button("Restart", {-300, -100}, {200, 80}, clicks[0]);
    GameObject& resume = button("Resume", {0, -20}, {200, 80}, clicks[1]).gameObject();
    button("Menu", {300, -100}, {200, 80}, clicks[2]);
    const auto a = [&] {
        frame([] { Input::setPadButton(PadButton::A, true); });
        frame([] { Input::setPadButton(PadButton::A, false); });
    };
    ASSERT_EQ(events->selected(), nullptr);
    a();
    EXPECT_EQ(events->selected(), &resume);
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);
    a();
    EXPECT_EQ(clicks[1], 1);
    EXPECT_EQ(clicks[0] + clicks[2], 0);

    // The selection hidden (the panel it was on closed), the next panel's middle comes first.
    resume.setActive(false);
    GameObject& next = button("Continue", {0, 200}, {200, 80}, clicks[0]).gameObject();
    a();
    EXPECT_EQ(events->selected(), &next);
    EXPECT_EQ(clicks[0], 0);

    // Unless the panel marks another element as where a first press lands, A or the d-pad.
    next.setActive(false);
    Button& safe = button("No", {500, -300}, {200, 80}, clicks[2]);
    safe.padFirst = true;
    a();
    EXPECT_EQ(events->selected(), &safe.gameObject());
    events->setSelected(nullptr);
    frame([] { Input::setPadButton(PadButton::DpadUp, true); });
    frame([] { Input::setPadButton(PadButton::DpadUp, false); });
    EXPECT_EQ(events->selected(), &safe.gameObject());
    EXPECT_EQ(clicks[2], 0);
}

// Without a pointer: the arrows and Return work the selection as the d-pad and A do, on the one
// selection, and a d-pad press (which holds its arrow key as well, as the backends write it)
// steps once, not twice.
TEST_F(PointerEvents, TheKeyboardWorksTheSelectionAsThePadDoesWithoutSteppingTwice) {
    int clicks[4] = {};
    GameObject& left = button("Left", {-600, 0}, {200, 80}, clicks[0]).gameObject();
    GameObject& mid = button("Mid", {-300, 0}, {200, 80}, clicks[1]).gameObject();
    GameObject& right = button("Right", {0, 0}, {200, 80}, clicks[2]).gameObject();
    button("Far", {300, 0}, {200, 80}, clicks[3]);
    const auto tap = [&](const std::function<void(bool)>& input) {
        frame([&] { input(true); });
        frame([&] { input(false); });
    };
    const auto key = [](Key k) { return [k](bool d) { Input::setKey(k, d); }; };
    const auto pad = [](PadButton b) {
        return [b](bool d) {
            Input::setPadButton(b, d);
            if (const auto k = keyHeldByPad(b)) Input::setKey(*k, d);
        };
    };

    tap(key(Key::Return));  // nothing selected: Return frames the middle, presses nothing
    EXPECT_EQ(events->selected(), &right);
    EXPECT_EQ(events->padSelection(), &right);
    tap(key(Key::Left));
    EXPECT_EQ(events->selected(), &mid);
    tap(key(Key::Return));
    EXPECT_EQ(clicks[1], 1);
    tap(pad(PadButton::DpadRight));
    EXPECT_EQ(events->selected(), &right);  // not on to Far
    tap(pad(PadButton::DpadLeft));
    EXPECT_EQ(events->selected(), &mid);
    tap(key(Key::Left));  // the keyboard goes on from where the pad left it
    EXPECT_EQ(events->selected(), &left);
    tap(pad(PadButton::A));
    EXPECT_EQ(clicks[0], 1);
    // Both at once, as a player switching hands: one step each, one press each.
    frame([&] {
        Input::setKey(Key::Right, true);
        Input::setPadButton(PadButton::DpadRight, true);
    });
    frame([&] {
        Input::setKey(Key::Right, false);
        Input::setPadButton(PadButton::DpadRight, false);
    });
    EXPECT_EQ(events->selected(), &mid);
    frame([] {
        Input::setKey(Key::Return, true);
        Input::setPadButton(PadButton::A, true);
    });
    frame([] {
        Input::setKey(Key::Return, false);
        Input::setPadButton(PadButton::A, false);
    });
    EXPECT_EQ(clicks[1], 2);  // one finger's press on it, not two clicks
    EXPECT_EQ(clicks[0] + clicks[2] + clicks[3], 1);
}

// A direction held past a moment steps on by itself through a list, at a pace a player can
// follow, and stops when let go; a held arrow that finds nothing (steering a run) does nothing.
TEST_F(PointerEvents, AHeldDirectionRepeatsItsStepUntilLetGo) {
    int clicks = 0;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 10; ++i) rows.push_back(&button("Row" + std::to_string(i), {0, 450.f - 100.f * i}, {300, 80}, clicks).gameObject());
    const auto index = [&] {
        const auto it = std::find(rows.begin(), rows.end(), events->selected());
        return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
    };
    struct Case {
        const char* what;
        std::function<void(bool)> hold;
    };
    const Case cases[] = {
        {"Down key", [](bool d) { Input::setKey(Key::Down, d); }},
        {"d-pad down", [](bool d) { Input::setPadButton(PadButton::DpadDown, d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events->setSelected(rows[0]);
        frame([&] { c.hold(true); });
        EXPECT_EQ(index(), 1);
        for (int f = 0; f < 20; ++f) frame();  // a third of a second: still the one step
        EXPECT_EQ(index(), 1);
        for (int f = 0; f < 30; ++f) frame();  // half a second more: a few steps, not thirty
        EXPECT_GE(index(), 4);
        EXPECT_LE(index(), 6);
        const int at = index();
        frame([&] { c.hold(false); });
        for (int f = 0; f < 60; ++f) frame();
        EXPECT_EQ(index(), at);
    }
    EXPECT_EQ(clicks, 0);

    // Nothing to select: a held arrow steers and the selection stays empty.
    for (GameObject* r : rows) r->setActive(false);
    events->setSelected(nullptr);
    frame([] { Input::setKey(Key::Left, true); });
    for (int f = 0; f < 60; ++f) frame();
    frame([] { Input::setKey(Key::Left, false); });
    EXPECT_EQ(events->selected(), nullptr);
}

TEST_F(PointerEvents, ABoundPadButtonOrKeyPressesItsControlOnlyWhereAFingerWouldReachIt) {
    // The camera button bound to Y and C; a later button (a panel's link) can come over it.
    int camera = 0, link = 0;
    Button& cam = button("Camera", {700, 400}, {130, 130}, camera);
    PadPress& bind = cam.gameObject().addComponent<PadPress>();
    bind.button = PadButton::Y;
    bind.key = Key::C;
    const auto pad = [&] {
        frame([] { Input::setPadButton(PadButton::Y, true); });
        frame([] { Input::setPadButton(PadButton::Y, false); });
    };
    const auto key = [&] {
        frame([] { Input::setKey(Key::C, true); });
        frame([] { Input::setKey(Key::C, false); });
    };
    GameObject& over = button("Link", {700, 400}, {200, 200}, link).gameObject();
    GameObject& blocker = box("Panel", {0, 0}, {1920, 1080});
    struct Case {
        const char* what;
        bool linkShown, panelShown;
        int camera;  // clicks from one Y and one C
    };
    const Case cases[] = {
        {"nothing over it", false, false, 2},
        {"a button over it", true, false, 0},
        {"a panel over it", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        over.setActive(c.linkShown);
        blocker.setActive(c.panelShown);
        camera = link = 0;
        pad();
        key();
        EXPECT_EQ(camera, c.camera);
        EXPECT_EQ(link, 0);
    }
}

// A key or a pad button acts as it goes down, as a player pressing it expects; only a finger or
// the mouse waits for the lift, which lets a press slide off to take itself back. The button
// still looks pressed while the key is held.
TEST_F(PointerEvents, AKeyOrPadButtonClicksAsItGoesDownAndLooksPressedUntilLetGo) {
    int camera = 0, play = 0;
    Button& cam = button("Camera", {700, 400}, {130, 130}, camera);
    PadPress& bind = cam.gameObject().addComponent<PadPress>();
    bind.button = PadButton::Y;
    bind.key = Key::C;
    Button& playBtn = button("Play", {0, -300}, {300, 110}, play);
    struct Case {
        const char* what;
        std::function<void(bool)> hold;
        Button* target;
        int* clicks;
    };
    const Case cases[] = {
        {"a bound key", [](bool d) { Input::setKey(Key::C, d); }, &cam, &camera},
        {"a bound pad button", [](bool d) { Input::setPadButton(PadButton::Y, d); }, &cam, &camera},
        {"Return on the selection", [](bool d) { Input::setKey(Key::Return, d); }, &playBtn, &play},
        {"A on the selection", [](bool d) { Input::setPadButton(PadButton::A, d); }, &playBtn, &play},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing selected: the first Return frames the middle, the way the pad selects.
        events->setSelected(nullptr);
        frame([] { Input::setKey(Key::Return, true); });
        frame([] { Input::setKey(Key::Return, false); });
        ASSERT_EQ(events->padSelection(), &playBtn.gameObject());
        camera = play = 0;
        frame([&] { c.hold(true); });
        EXPECT_EQ(*c.clicks, 1) << "clicked in the frame it went down";
        EXPECT_TRUE(c.target->isPressed());
        for (int f = 0; f < 5; ++f) frame();
        EXPECT_TRUE(c.target->isPressed());
        frame([&] { c.hold(false); });
        frame();
        EXPECT_EQ(*c.clicks, 1) << "letting go clicks no second time";
        EXPECT_FALSE(c.target->isPressed());
        EXPECT_EQ(camera + play, 1);
    }
}

// A key or pad button whose click changes the scene is still held when the old scene's event
// system goes: the press it held must go with it, or the stray touch stays down for good (the
// garage would read it as a finger on the car) and the next press in the new scene is late.
TEST_F(PointerEvents, APressAKeyHeldThroughASceneChangeGoesWithTheOldScene) {
    struct Case {
        const char* what;
        std::function<void(bool)> hold;
        bool bound;  // by a PadPress on the button, else through the selection
    };
    const Case cases[] = {
        {"Return on the selection", [](bool d) { Input::setKey(Key::Return, d); }, false},
        {"A on the selection", [](bool d) { Input::setPadButton(PadButton::A, d); }, false},
        {"a bound key", [](bool d) { Input::setKey(Key::Escape, d); }, true},
        {"a bound pad button", [](bool d) { Input::setPadButton(PadButton::Start, d); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int leave = 0, stay = 0;
        Button& go = button("Leave", {0, 0}, {300, 110}, leave);
        if (c.bound) {
            PadPress& bind = go.gameObject().addComponent<PadPress>();
            bind.button = PadButton::Start;
            bind.key = Key::Escape;
        }
        GameObject* oldSystem = &events->gameObject();
        go.onClick.add([this, oldSystem] { engine.destroy(*oldSystem); });
        events->setSelected(&go.gameObject());
        frame([] { Input::setKey(Key::Return, true); });  // frames the selection for the pad
        frame([] { Input::setKey(Key::Return, false); });
        leave = 0;
        frame([&] { c.hold(true); });
        ASSERT_EQ(leave, 1);
        // The new scene: its own event system and a button where the old one was.
        go.gameObject().setActive(false);
        events = &engine.createObject("EventSystem").addComponent<EventSystem>();
        Button& here = button("Stay", {0, 0}, {300, 110}, stay);
        for (int f = 0; f < 3; ++f) frame();
        EXPECT_EQ(Input::touchCount(), 0) << "the held press ended with its scene";
        frame([&] { c.hold(false); });
        frame();
        EXPECT_EQ(Input::touchCount(), 0);
        EXPECT_EQ(stay, 0) << "what now lies under the held key is not pressed";
        // The next press acts as it goes down, as it did in the old scene.
        if (c.bound) {
            PadPress& bind = here.gameObject().addComponent<PadPress>();
            bind.button = PadButton::Start;
            bind.key = Key::Escape;
        } else {
            frame([] { Input::setKey(Key::Return, true); });  // frames the new selection
            frame([] { Input::setKey(Key::Return, false); });
            ASSERT_EQ(events->padSelection(), &here.gameObject());
        }
        frame([&] { c.hold(true); });
        EXPECT_EQ(stay, 1) << "clicked in the frame it went down";
        frame([&] { c.hold(false); });
        frame();
        EXPECT_EQ(stay, 1);
        EXPECT_EQ(Input::touchCount(), 0);
        here.gameObject().setActive(false);
    }
}

// Reads the selection in its own frame step, which runs before the event system's.
class SelectionReader : public Component {
public:
    GameObject* seen = nullptr;
    void update() override {
        if (Input::touchCount() > 0 && Input::getTouch(0).phase == TouchPhase::Began)
            seen = EventSystem::currentSelected();
    }
};

class SelectionOrder : public UiScene {
protected:
    void SetUp() override {
        reader = &engine.createObject("Audio").addComponent<SelectionReader>();
        UiScene::SetUp();
    }
    SelectionReader* reader = nullptr;
};

TEST_F(SelectionOrder, AComponentEarlierInTheFrameSeesTheElementPressedThisFrame) {
    int clicks = 0;
    Button& b = button("Btn", {0, 0}, {200, 100}, clicks);
    press(at(0, 0));
    EXPECT_EQ(reader->seen, &b.gameObject());
    EXPECT_EQ(clicks, 0);
    release(at(0, 0));
    EXPECT_EQ(clicks, 1);
}

class ScrollList : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        // A 400x200 viewport (screen 760..1160 x 440..640) over a 1200-wide row of three
        // entries, 380 wide every 400; the row starts at the viewport's left edge.
        GameObject& view = box("ScrollView", {0, 0}, {400, 200});
        scroll = &view.addComponent<ScrollRect>();
        scroll->vertical = false;
        GameObject& viewport = box("Viewport", {0, 0}, {400, 200}, &view);
        viewport.addComponent<RectMask>();
        GameObject& content = engine.createObject("Content", &viewport.transform());
        auto& crt = content.addComponent<RectTransform>();
        crt.setAnchors({0, 0}, {0, 1});
        crt.pivot = {0, 0.5f};
        crt.sizeDelta = {1200, 0};
        scroll->content = &crt;
        scroll->viewport = viewport.getComponent<RectTransform>();
        for (int i = 0; i < 3; ++i) {
            GameObject& e = engine.createObject("Level" + std::to_string(i), &content.transform());
            e.addComponent<RectTransform>().place({0, 0.5f}, {380, 180}, {200.f + 400.f * i, 0});
            e.addComponent<Image>();
            entries[i] = &e.addComponent<Button>();
            entries[i]->onClick.add([this, i] { ++clicks[i]; });
        }
    }
    float contentX() const { return scroll->content->anchoredPosition.x; }
    ScrollRect* scroll = nullptr;
    Button* entries[3] = {};
    int clicks[3] = {};
};

TEST_F(ScrollList, DraggingScrollsInsteadOfClickingAndStopsAtTheEnds) {
    press(at(0, 0));  // on entry 0
    EXPECT_TRUE(entries[0]->isPressed());
    drag(at(-5, 0));  // under the drag threshold: still a press
    EXPECT_FLOAT_EQ(contentX(), 0.f);
    drag(at(-60, 0));
    EXPECT_FALSE(entries[0]->isPressed());
    EXPECT_FLOAT_EQ(contentX(), -55.f);  // from where the drag began to be one
    release(at(-60, 0));
    EXPECT_EQ(clicks[0], 0);

    // Far to the left: the row's right edge stops at the viewport's.
    press(at(100, 0));
    drag(at(-2000, 0));
    release(at(-2000, 0));
    EXPECT_FLOAT_EQ(contentX(), -800.f);
    press(at(0, 0));
    drag(at(3000, 20));
    release(at(3000, 20));
    EXPECT_FLOAT_EQ(contentX(), 0.f);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 0.f);  // vertical is off
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);
}

TEST_F(ScrollList, EntriesOutsideTheViewportCannotBePressed) {
    scroll->scrollBy({-200, 0});
    // Entry 1 now lies at screen x 970..1350; the viewport ends at 1160.
    tap(at(100, 0));
    EXPECT_EQ(clicks[1], 1);
    tap(at(300, 0));  // entry 1, but past the viewport's edge
    EXPECT_EQ(clicks[1], 1);
    scroll->scrollBy({-400, 0});  // entry 1 at 570..950
    tap(at(-100, 0));
    EXPECT_EQ(clicks[1], 2);
    EXPECT_EQ(clicks[0] + clicks[2], 0);
}

TEST_F(ScrollList, TheDpadScrollsTheListToAnEntryOutOfViewUnlessAPanelCoversIt) {
    int backClicks = 0;
    GameObject& back = button("Back", {-600, 0}, {100, 100}, backClicks).gameObject();
    auto pad = [&](PadButton b) {
        frame([b] { Input::setPadButton(b, true); });
        frame([b] { Input::setPadButton(b, false); });
        return events->selected();
    };
    events->setSelected(&back);
    EXPECT_EQ(pad(PadButton::DpadRight), &entries[0]->gameObject());
    EXPECT_FLOAT_EQ(contentX(), 0.f);  // already in view
    // Each step brings the whole entry into the viewport, no further than the list's end.
    EXPECT_EQ(pad(PadButton::DpadRight), &entries[1]->gameObject());
    EXPECT_FLOAT_EQ(contentX(), -390.f);
    EXPECT_EQ(pad(PadButton::DpadRight), &entries[2]->gameObject());
    EXPECT_FLOAT_EQ(contentX(), -790.f);
    EXPECT_EQ(pad(PadButton::DpadLeft), &entries[1]->gameObject());
    EXPECT_FLOAT_EQ(contentX(), -410.f);
    // A press on A is a click on the entry now in view.
    pad(PadButton::A);
    EXPECT_EQ(clicks[1], 1);

    // Under a panel the list's hidden entries are out of reach as well.
    scroll->content->anchoredPosition.x = 0.f;
    box("Panel", {0, 0}, {500, 300});
    events->setSelected(&back);
    EXPECT_EQ(pad(PadButton::DpadRight), &back);
    EXPECT_FLOAT_EQ(contentX(), 0.f);
}

// Held, a direction walks the list and stops at its last entry; a new press steps out of it.
TEST_F(ScrollList, AHeldDirectionStopsAtTheEndOfTheList) {
    int nextClicks = 0;
    GameObject& next = button("Next", {600, 0}, {100, 100}, nextClicks).gameObject();
    events->setSelected(&entries[0]->gameObject());
    frame([] { Input::setKey(Key::Right, true); });
    for (int f = 0; f < 90; ++f) frame();
    EXPECT_EQ(events->selected(), &entries[2]->gameObject());
    frame([] { Input::setKey(Key::Right, false); });
    frame([] { Input::setKey(Key::Right, true); });
    frame([] { Input::setKey(Key::Right, false); });
    EXPECT_EQ(events->selected(), &next);
}

}  // namespace
}  // namespace rb::test
