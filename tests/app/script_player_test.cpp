/*
 * Plays timed JSON-lines scripts through ScriptPlayer and checks what they leave in the global
 * Input state or in a running menu. The first tests call parse, load and apply directly, stepping
 * the clock by hand and calling Input::beginFrame between steps so that one-frame edges expire.
 * The ScriptClick tests let the engine call apply from a PlatformEvents hook, so a named click or
 * slide has to travel through touch input and the event system before a button or slider reacts.
 * Input is static and shared, so the direct tests that read it reset it before and after.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "app/script_player.h"
#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/platform.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"

namespace rb::app {
namespace {

TEST(ScriptPlayerTest, RejectsBadLinesNamingFileAndLine) {
    struct Case {
        std::string text;
        std::string expect;
    };
    const Case cases[] = {
        {"{\"t\":1,\"key\":\"Left\"", "s.jsonl: line 1, column 20: syntax error"},
        {"\n{\"key\":\"Left\"}", "s.jsonl: line 2: \"t\""},
        {"{\"t\":-1,\"quit\":true}", "line 1: \"t\" must be 0 or more"},
        {"{\"t\":1}", "needs exactly one of"},
        {"{\"t\":1,\"quit\":true,\"key\":\"Up\"}", "needs exactly one of"},
        {"{\"t\":1,\"key\":\"F13\"}", "unknown key \"F13\""},
        // A quoted name keeps the report on one line, whatever it holds.
        {"{\"t\":1,\"key\":\"F\\r13\\n\"}", "unknown key \"F 13 \""},
        {"{\"t\":1,\"pad\":\"\\rX\"}", "unknown gamepad button \" X\""},
        {"{\"t\":1,\"tilt\":2}", "\"tilt\" must be a number from -1 to 1"},
        {"{\"t\":1,\"touch\":[1]}", "\"touch\" must be [x, y]"},
        {"{\"t\":1,\"click\":3}", "line 1: \"click\" must be a button name"},
        {"{\"t\":1,\"click\":\"Panel//Btn\"}", "\"click\" must be a button name or a path \"Parent/Name\""},
        {"{\"t\":1,\"click\":\"\"}", "\"click\" must be a button name"},
        {"[1,2]", "each line must be a JSON object"},
        // Numbers beyond what a double or a float holds.
        {"\n{\"t\":1e400,\"quit\":true}", "s.jsonl: line 2, column 6: number 1e400 is outside the range of numbers"},
        {"{\"t\":1,\"touch\":[1e300,5]}", "\"touch\" must be [x, y] in pixels"},
        {"{\"t\":1,\"tilt\":-1e300}", "\"tilt\" must be a number from -1 to 1"},
        {"{\"t\":1,\"slide\":4,\"to\":0.5}", "\"slide\" must be a slider name"},
        {"{\"t\":1,\"slide\":\"Music\"}", "\"to\" must be a number from 0 to 1"},
        {"{\"t\":1,\"slide\":\"Music\",\"to\":1.5}", "\"to\" must be a number from 0 to 1"},
        // A field the action does not take, which would be dropped: this one reads as a press.
        {"{\"t\":1,\"key\":\"C\",\"up\":true}", "line 1: unknown field \"up\": a \"key\" line takes \"t\", \"key\" and \"down\""},
        {"{\"t\":1,\"click\":\"PlayBtn\",\"down\":false}", "unknown field \"down\": a \"click\" line takes"},
        {"{\"t\":1,\"pad\":\"A\",\"finger\":1}", "unknown field \"finger\": a \"pad\" line takes"},
        {"{\"t\":1,\"quit\":true,\"x\\n\":1}", "unknown field \"x \""},
    };
    for (const Case& c : cases) {
        try {
            ScriptPlayer::parse(c.text, "s.jsonl");
            // Reached only when parse returns normally, so a line that is wrongly accepted fails
            // here instead of passing unnoticed.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            // Holds for every case, including those whose key, button or field name contains a
            // carriage return or newline: control characters from the script must not split the
            // message.
            EXPECT_EQ(std::string(e.what()).find_first_of("\r\n"), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptPlayerTest, LoadsFromAPipeOrDeviceButNeverAFolder) {
    // The device reads as empty, and an empty script is valid: it yields no actions rather than an
    // error.
    EXPECT_TRUE(ScriptPlayer::load("/dev/null").actions().empty());
    try {
        ScriptPlayer::load("/tmp");
        ADD_FAILURE() << "a folder loaded as a script";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), "/tmp: cannot read file (it is a folder)");
    }
}

TEST(ScriptPlayerTest, AppliesActionsInTimeOrderIntoTheInputState) {
    Input::reset();
    // The release at t=2 is written first on purpose. Played in file order it would come before
    // the press at 0.5, and the key would stay down.
    auto p = ScriptPlayer::parse(
        "{\"t\":2,\"key\":\"Left\",\"down\":false}\n"
        "{\"t\":0.5,\"key\":\"Left\",\"down\":true}\n"
        "{\"t\":1,\"tilt\":-0.4}\n"
        "{\"t\":1,\"touch\":[100,200],\"down\":true}\n"
        "{\"t\":3,\"quit\":true}\n",
        "s.jsonl");
    EXPECT_FALSE(p.apply(0.4));
    EXPECT_FALSE(Input::getKey(Key::Left));
    Input::beginFrame();
    // An action is due when the clock equals its time, not only once the clock has passed it.
    EXPECT_FALSE(p.apply(0.5));
    EXPECT_TRUE(Input::getKey(Key::Left));
    EXPECT_TRUE(Input::getKeyDown(Key::Left));
    // Ends the frame's edges: without it getKeyDown would still report the press made at 0.5. The
    // key itself stays held until its release is played.
    Input::beginFrame();
    // One call plays everything that has come due since the last, here both the tilt and the touch
    // at t=1.
    EXPECT_FALSE(p.apply(1.2));
    EXPECT_FALSE(Input::getKeyDown(Key::Left));
    EXPECT_FLOAT_EQ(Input::accelerationX(), -0.4f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(100, 200));
    Input::beginFrame();
    EXPECT_FALSE(p.apply(2.5));
    EXPECT_TRUE(Input::getKeyUp(Key::Left));
    // The status converts to true because the quit line was reached; the earlier calls gave false
    // although they played actions.
    EXPECT_TRUE(p.apply(3));
    EXPECT_TRUE(p.finished());
    Input::reset();
}

// A finger already down that is put down elsewhere slides there, as a real one does: the garage
// turns and pinches by the touches' movement, which a jump would not show.
TEST(ScriptPlayerTest, AFingerPutDownAgainDragsToTheNewPoint) {
    Input::reset();
    auto p = ScriptPlayer::parse(
        "{\"t\":1,\"touch\":[100,200],\"down\":true,\"finger\":1}\n"
        "{\"t\":2,\"touch\":[160,180],\"down\":true,\"finger\":1}\n"
        "{\"t\":3,\"touch\":[200,180],\"down\":false,\"finger\":1}\n",
        "s.jsonl");
    p.apply(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    Input::beginFrame();
    p.apply(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(160, 180));
    // The movement is the new point minus the old: 160 - 100 = 60 and 180 - 200 = -20.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(60, -20));
    Input::beginFrame();
    p.apply(3);
    // A lifted finger stays listed for the frame of its release, and its last movement still
    // counts: 200 - 160 = 40 across, none up or down.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, glm::vec2(40, 0));
    Input::reset();
}

// A script's pad press is the pad's: the buttons that hold keys on a real pad hold them here too.
TEST(ScriptPlayerTest, APadButtonHoldsTheKeyItHoldsOnARealPad) {
    struct Case {
        const char* button;
        // Empty for a button that must hold no key at all.
        std::optional<Key> key;
    };
    for (const Case& c : {Case{"B", Key::Escape}, Case{"DpadLeft", Key::Left}, Case{"DpadRight", Key::Right},
                          Case{"Start", std::nullopt}, Case{"DpadDown", std::nullopt}}) {
        SCOPED_TRACE(c.button);
        Input::reset();
        const std::string b = c.button;
        auto p = ScriptPlayer::parse("{\"t\":1,\"pad\":\"" + b + "\",\"down\":true}\n{\"t\":2,\"pad\":\"" + b +
                                         "\",\"down\":false}\n",
                                     "s.jsonl");
        Input::beginFrame();
        p.apply(1);
        EXPECT_TRUE(Input::getPadButtonDown(*padButtonFromName(b)));
        EXPECT_TRUE(Input::anyPadButtonDown());
        // Goes through the whole key range so that a stray extra key is caught as well. An empty
        // optional equals no key, so for Start and DpadDown each key is expected to be up.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
            EXPECT_EQ(Input::getKeyDown(static_cast<Key>(k)), c.key == static_cast<Key>(k)) << keyName(static_cast<Key>(k));
        Input::beginFrame();
        p.apply(2);
        EXPECT_FALSE(Input::anyPadButtonDown()) << "a release is no press";
        if (c.key) {
            EXPECT_TRUE(Input::getKeyUp(*c.key));
        }
        for (int k = 0; k < static_cast<int>(Key::Count); ++k) EXPECT_FALSE(Input::getKey(static_cast<Key>(k)));
    }
    Input::reset();
}

// A menu on a 1280x720 screen with the script played in the platform-events step, as the app
// plays it.
class ScriptClick : public ::testing::Test {
protected:
    ScriptClick() {
        canvas = &engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        engine.createObject("EventSystem").addComponent<EventSystem>();
        // beginFrame has to come before apply: the other way round it would clear the presses the
        // script has just made before the UI could see them in this frame.
        engine.addHook(FramePhase::PlatformEvents, [this] {
            Input::beginFrame();
            // Script times are read against the engine's clock, not against the moment play was
            // called. A script started later with t=0 is therefore due at once.
            if (player) last = player->apply(Time::unscaledTimePrecise());
        });
    }
    // The anchor is the parent's middle, so pos is the offset between the two centres, in canvas
    // units. The Image is what gives the panel a surface that can take a press, even without a
    // Button on it.
    GameObject& panel(const std::string& name, GameObject& parent, glm::vec2 pos, glm::vec2 size) {
        GameObject& o = engine.createObject(name, &parent.transform());
        o.addComponent<RectTransform>().place(glm::vec2(0.5f), size, pos);
        o.addComponent<Image>();
        return o;
    }
    // The counter is captured by reference, so it must outlive every frame that could click the
    // button.
    Button& button(const std::string& name, GameObject& parent, glm::vec2 pos, int& clicks) {
        Button& b = panel(name, parent, pos, {300, 120}).addComponent<Button>();
        b.onClick.add([&clicks] { ++clicks; });
        return b;
    }
    // Replaces any script still playing. The previous status stays in last until the next frame
    // runs.
    void play(const std::string& script) { player = ScriptPlayer::parse(script, "s.jsonl"); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.runFrame(0.1f);
    }

    // Must stay above engine, which is a reference obtained from it during construction.
    Platform platform{PlatformOptions{.screenWidth = 1280, .screenHeight = 720}};
    Engine& engine = platform.engine();
    GameObject* canvas = nullptr;
    std::optional<ScriptPlayer> player;
    // The status of the latest apply, overwritten each frame while there is a player. It tests
    // true after a quit or an error.
    ScriptStatus last;
};

TEST_F(ScriptClick, PressesTheButtonThroughTheHitTestAndLandsOnTheNextFrame) {
    int play = 0, other = 0;
    button("PlayBtnClick", *canvas, {400, -200}, play);
    button("OtherBtn", *canvas, {-400, -200}, other);
    // Written with this-> because the local counter play hides the method of that name.
    this->play("{\"t\":0.15,\"click\":\"PlayBtnClick\"}\n{\"t\":0.15,\"key\":\"Up\"}\n");
    frames(2);  // t = 0.2: the press is down, the key waits behind it
    EXPECT_EQ(play, 0);
    ASSERT_EQ(Input::touchCount(), 1);
    // Scaled to the screen: centre (960 + 400, 540 - 200) canvas units at 2/3 pixel each.
    EXPECT_NEAR(Input::getTouch(0).position.x, 1360.f * 2 / 3, 1e-3f);
    EXPECT_NEAR(Input::getTouch(0).position.y, 340.f * 2 / 3, 1e-3f);
    EXPECT_FALSE(Input::getKey(Key::Up));
    // The third frame lifts the finger, which completes the click, and then plays the key that was
    // waiting. A click thus spans two frames and holds back the actions after it, even those with
    // the same time.
    frames(1);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(other, 0);
    EXPECT_TRUE(Input::getKey(Key::Up));
    EXPECT_FALSE(last);
    frames(2);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptClick, ASlidePressesTheTrackWhereTheValueLies) {
    auto& volume = panel("Music", *canvas, {0, 0}, {600, 40}).addComponent<Slider>();
    std::vector<float> heard;
    volume.onValueChanged.add([&](float v) { heard.push_back(v); });
    play("{\"t\":0,\"slide\":\"Music\",\"to\":0.25}\n{\"t\":0.3,\"slide\":\"Music\",\"to\":1}\n"
         "{\"t\":0.6,\"slide\":\"Nope\",\"to\":1}\n");
    // One frame for the press and one for the release, so the finger is up before the next slide
    // is due at 0.3.
    frames(2);
    EXPECT_NEAR(volume.value(), 0.25f, 0.01f);
    frames(3);
    EXPECT_NEAR(volume.value(), 1.f, 0.01f);  // the far end is still on the track
    // One report per slide: neither the release nor the idle frames may announce the value again.
    EXPECT_EQ(heard.size(), 2u);
    frames(3);
    // The unknown name passes parse and fails only when its line is played, since sliders are
    // looked up in the live scene at that moment.
    ASSERT_TRUE(last.error);
    EXPECT_EQ(*last.error, "s.jsonl: line 3: no active slider named \"Nope\"");
}

TEST_F(ScriptClick, AButtonUnderACoverGetsNothingAsUnderAFinger) {
    int clicks = 0;
    button("PlayBtnClick", *canvas, {0, 0}, clicks);
    // Created after the button under the same canvas, so it is drawn over it, and at 600x600 it
    // hides the whole 300x120 button.
    panel("Cover", *canvas, {0, 0}, {600, 600});
    play("{\"t\":0,\"click\":\"PlayBtnClick\"}\n");
    frames(3);
    EXPECT_EQ(clicks, 0);
    // A covered button is no script error: the press is delivered where the button lies and the
    // cover takes it.
    EXPECT_FALSE(last);
}

TEST_F(ScriptClick, PathsAndDrawOrderChooseAmongButtonsOfOneName) {
    int inA = 0, inB = 0, onTop = 0, hidden = 0;
    GameObject& a = panel("PanelA", *canvas, {-500, 0}, {400, 400});
    GameObject& b = panel("PanelB", *canvas, {500, 0}, {400, 400});
    button("CloseBtn", a, {0, 0}, inA);
    button("CloseBtn", b, {0, 0}, inB);
    // The first click picks its button by the parent's name; the second gives only the shared name
    // and leaves the choice to draw order.
    play("{\"t\":0,\"click\":\"PanelA/CloseBtn\"}\n{\"t\":0.25,\"click\":\"CloseBtn\"}\n");
    frames(2);
    EXPECT_EQ(inA, 1);
    EXPECT_EQ(inB, 0);
    frames(2);
    EXPECT_EQ(inB, 1);  // PanelB's is drawn later

    // A later canvas is on top of both; a switched-off one is no candidate.
    GameObject& overlay = engine.createObject("Overlay");
    overlay.addComponent<Canvas>();
    button("CloseBtn", overlay, {0, 300}, onTop);
    GameObject& gone = engine.createObject("Gone");
    // This order would put its button above the others, so only its being inactive can rule it
    // out.
    gone.addComponent<Canvas>().sortingOrder = 5;
    button("CloseBtn", gone, {0, -300}, hidden);
    gone.setActive(false);
    // The clock already stands at 0.4, so both clicks are due immediately and run one after the
    // other, which the four frames leave room for.
    play("{\"t\":0,\"click\":\"CloseBtn\"}\n{\"t\":0,\"click\":\"Overlay/CloseBtn\"}\n");
    frames(4);
    EXPECT_EQ(onTop, 2);
    // Still the two clicks from the first script, one for each panel, and none for the hidden
    // button.
    EXPECT_EQ(inA + inB + hidden, 2);
    EXPECT_FALSE(last);
}

TEST_F(ScriptClick, AButtonThatCannotBeReachedStopsTheScriptWithItsLine) {
    int clicks = 0;
    Button& shown = button("PlayBtnClick", *canvas, {0, 0}, clicks);
    button("Hidden", *canvas, {0, 300}, clicks).gameObject().setActive(false);
    // Scrolled out of a masked viewport: active, but nowhere to press.
    GameObject& view = panel("Viewport", *canvas, {0, -300}, {300, 120});
    view.addComponent<RectMask>();
    // The button spans 850 to 1150 units right of the middle, while the viewport ends at 150. The
    // screen reaches to 960, so part of the button would be visible without the mask: it is the
    // mask that leaves nowhere to press.
    button("FarBtn", view, {1000, 0}, clicks);
    struct Case {
        std::string target;
        std::string error;
    };
    const Case cases[] = {
        {"Nope", "s.jsonl: line 2: no active button named \"Nope\""},
        {"Hidden", "s.jsonl: line 2: no active button named \"Hidden\""},
        {"Viewport", "s.jsonl: line 2: no active button named \"Viewport\""},  // no Button on it
        {"Other/PlayBtnClick", "s.jsonl: line 2: no active button named \"Other/PlayBtnClick\""},
        {"FarBtn", "s.jsonl: line 2: button \"FarBtn\" is not on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        play("{\"t\":0,\"tilt\":0.5}\n{\"t\":0,\"click\":\"" + c.target + "\"}\n{\"t\":0,\"quit\":true}\n");
        frames(1);
        ASSERT_TRUE(last.error);
        EXPECT_EQ(*last.error, c.error);
        EXPECT_TRUE(last);
        EXPECT_FALSE(last.quit);  // nothing after the failed click is played
        // A failed script stays failed: calling apply again reports the same error instead of
        // moving on to the quit.
        frames(1);
        EXPECT_EQ(last.error, std::optional<std::string>(c.error));
    }
    EXPECT_EQ(clicks, 0);

    // Without an event system nothing would deliver the press.
    engine.destroy(*EventSystem::current());
    frames(1);
    play("{\"t\":0,\"click\":\"PlayBtnClick\"}\n");
    frames(1);
    ASSERT_TRUE(last.error);
    EXPECT_EQ(*last.error, "s.jsonl: line 1: no EventSystem to deliver the click on \"PlayBtnClick\"");
    (void)shown;
}

}  // namespace
}  // namespace rb::app
