// SDL's events as the input state sees them. Events are made here and handed over as the
// window's pump would; no display is needed.
#include <functional>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <SDL.h>

#include "platform/audio/audio_listener.h"
#include "platform/backends/sdl/sdl_input.h"
#include "platform/input/input.h"
#include "platform/platform.h"

namespace rb {
namespace {

// Positions come out of float products such as 0.1f * 1000, so they are compared by distance,
// within a thousandth of a pixel. The empty description leaves gmock to word its failure message
// from the matcher's name and parameter.
MATCHER_P(At, p, "") { return glm::length(arg - p) < 1e-3f; }

class SdlEvents : public ::testing::Test {
protected:
    SdlEvents() : platform_(options()) {}
    static PlatformOptions options() {
        PlatformOptions o;
        // This size fixes the pixel values expected below: a finger at (0.1, 0.2) lands at x = 0.1
        // * 1000 = 100 and, counted from the bottom, y = 500 - 0.2 * 500 = 400.
        o.screenWidth = 1000;
        o.screenHeight = 500;
        return o;
    }
    // The event is zeroed first, so it carries no modifiers and no repeat. A handled key is
    // consumed, hence the true; window events return false instead.
    void key(SDL_Keycode k, bool down) {
        SDL_Event ev{};
        ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        ev.key.keysym.sym = k;
        EXPECT_TRUE(sdl_.handle(ev));
    }
    // As in SDL, positions and movements are fractions of the window, with y growing downwards.
    // The fixed touchId stands for a single touch device, so fingers differ by id alone.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, float dx = 0, float dy = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.tfinger.touchId = 1;
        ev.tfinger.fingerId = id;
        ev.tfinger.x = x;
        ev.tfinger.y = y;
        ev.tfinger.dx = dx;
        ev.tfinger.dy = dy;
        EXPECT_TRUE(sdl_.handle(ev));
    }
    // The platform-events step of one frame: whatever `events` hands over, then the controls.
    template <class F>
    void frame(F&& events) {
        // The order matters: beginFrame ends the previous frame's key edges and axis movement, the
        // events then arrive, and endOfEvents settles the controls from all of them together.
        Input::beginFrame();
        events();
        sdl_.endOfEvents();
    }
    // A frame without events shows what merely passing time does: edges expire, axes return to
    // zero and a postponed release comes through.
    void frame() {
        frame([] {});
    }

    Platform platform_;
    // Declared after platform_, so it is built once the platform exists and destroyed before it.
    SdlInput sdl_{nullptr};
};

TEST_F(SdlEvents, ArrowsAndWasdDriveEscapeOrThePhonesBackKeyIsBackSpaceAndCAreShortcuts) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
        float tilt;  // A and D also lean the desktop's "phone"
    } cases[] = {
        {SDLK_LEFT, Key::Left, 0.f}, {SDLK_a, Key::Left, -0.5f}, {SDLK_RIGHT, Key::Right, 0.f},
        {SDLK_d, Key::Right, 0.5f},  {SDLK_UP, Key::Up, 0.f},    {SDLK_w, Key::Up, 0.f},
        {SDLK_DOWN, Key::Down, 0.f}, {SDLK_s, Key::Down, 0.f},   {SDLK_ESCAPE, Key::Escape, 0.f},
        {SDLK_AC_BACK, Key::Escape, 0.f}, {SDLK_SPACE, Key::Space, 0.f}, {SDLK_c, Key::C, 0.f},
    };
    // Each row goes through press, hold and release, leaving its key up and the tilt at zero for
    // the next row.
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        frame([&] { key(c.sdl, true); });
        EXPECT_TRUE(Input::getKeyDown(c.key));
        EXPECT_FLOAT_EQ(Input::accelerationX(), c.tilt);
        frame();
        EXPECT_TRUE(Input::getKey(c.key));
        EXPECT_FALSE(Input::getKeyDown(c.key));
        frame([&] { key(c.sdl, false); });
        EXPECT_TRUE(Input::getKeyUp(c.key));
        EXPECT_FLOAT_EQ(Input::accelerationX(), 0.f);
    }
    // Two keys for one control: letting go of one keeps it held.
    frame([&] {
        // Both keys map to Key::Left, so the control may only be released when the last of them
        // goes up.
        key(SDLK_LEFT, true);
        key(SDLK_a, true);
    });
    frame([&] { key(SDLK_LEFT, false); });
    EXPECT_TRUE(Input::getKey(Key::Left));
    frame([&] { key(SDLK_a, false); });
    EXPECT_FALSE(Input::getKey(Key::Left));
}

TEST_F(SdlEvents, AKeyTappedWithinOneFrameIsDownForThatFrameAndUpTheNext) {
    for (const Key k : {Key::Space, Key::C, Key::Escape, Key::Left}) {
        // Key::Left is tapped through A rather than the arrow, so the tilt has to return to zero
        // as well.
        const SDL_Keycode sdl = k == Key::Space ? SDLK_SPACE : k == Key::C ? SDLK_c : k == Key::Escape ? SDLK_ESCAPE : SDLK_a;
        SCOPED_TRACE(SDL_GetKeyName(sdl));
        // Both events arrive before endOfEvents. The release has to wait a frame, or code that
        // polls once per frame would never see the press.
        frame([&] {
            key(sdl, true);
            key(sdl, false);
        });
        EXPECT_TRUE(Input::getKeyDown(k));
        frame();
        EXPECT_TRUE(Input::getKeyUp(k));
        EXPECT_FALSE(Input::getKey(k));
        EXPECT_FLOAT_EQ(Input::accelerationX(), 0.f);
    }
    // A key let go and pressed again in one frame stays held.
    frame([&] { key(SDLK_SPACE, true); });
    // The last event is a press, so no release may be left over; the empty frame that follows
    // would deliver one.
    frame([&] {
        key(SDLK_SPACE, false);
        key(SDLK_SPACE, true);
    });
    frame();
    EXPECT_TRUE(Input::getKey(Key::Space));
}

TEST_F(SdlEvents, AScriptsKeysAndTiltHoldWhileTheHardwareIsQuiet) {
    frame();
    // Set outside frame(), after endOfEvents. The quiet frames must not write the keyboard's "up"
    // over it, so hardware may change a control only when its own events do.
    Input::setKey(Key::Left, true);  // as the script player does after the pump
    Input::setAccelerationX(0.4f);
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_TRUE(Input::getKey(Key::Left));
    EXPECT_FLOAT_EQ(Input::accelerationX(), 0.4f);
}

TEST_F(SdlEvents, FingersAreTouchesInScreenPixelsEachWithItsOwnNumber) {
    frame([&] {
        finger(SDL_FINGERDOWN, 77, 0.1f, 0.2f);
        finger(SDL_FINGERDOWN, 78, 0.9f, 0.8f);
    });
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch a = Input::getTouch(0), b = Input::getTouch(1);
    EXPECT_NE(a.fingerId, 0) << "touch 0 is the mouse";
    EXPECT_NE(a.fingerId, b.fingerId);
    EXPECT_THAT(a.position, At(glm::vec2(100.f, 400.f)));  // bottom-left origin
    EXPECT_THAT(b.position, At(glm::vec2(900.f, 100.f)));
    EXPECT_EQ(a.phase, TouchPhase::Began);

    // The first finger drags the pointer axes; the second does not.
    frame([&] {
        // A movement of 0.1 of the width is 100 pixels, and the axis counts 0.1 per pixel, giving
        // 10. Were the second finger's opposite movement added, the sum would be 0.
        finger(SDL_FINGERMOTION, 77, 0.2f, 0.2f, 0.1f, 0.f);
        finger(SDL_FINGERMOTION, 78, 0.8f, 0.8f, -0.1f, 0.f);
    });
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_THAT(Input::getTouch(0).deltaPosition, At(glm::vec2(100.f, 0.f)));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 10.f);

    // A lifted finger stays listed as Ended for this one frame and is dropped in the next, where
    // finger 78 moves to index 0 and the new finger takes index 1.
    frame([&] { finger(SDL_FINGERUP, 77, 0.2f, 0.2f); });
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame([&] { finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f); });
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, a.fingerId) << "a freed number is used again";
}

TEST_F(SdlEvents, TheMouseIsTouchZeroAndMovesThePointerAxesAndTheWheelScrolls) {
    frame([&] {
        SDL_Event ev{};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = 10;
        ev.button.y = 20;
        sdl_.handle(ev);
    });
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 0);
    EXPECT_THAT(Input::getTouch(0).position, At(glm::vec2(10.f, 480.f)));
    frame([&] {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.state = SDL_BUTTON_LMASK;
        ev.motion.x = 30;
        ev.motion.y = 10;
        // At 0.1 per pixel, 20 gives 2 on Mouse X. SDL's y points down, so -10 is a move upwards
        // and gives +1 on Mouse Y.
        ev.motion.xrel = 20;
        ev.motion.yrel = -10;
        sdl_.handle(ev);
        SDL_Event wheel{};
        wheel.type = SDL_MOUSEWHEEL;
        // The wheel's axis is scaled by 0.1, so 2 reads as 0.2, while mouseScrollDelta keeps the
        // plain 2.
        wheel.wheel.preciseY = 2.f;
        wheel.wheel.y = 2;
        sdl_.handle(wheel);
        // What SDL makes up from a finger is the finger's business.
        SDL_Event fake{};
        // Counted as a real mouse, this motion would add 50 to Mouse X, so the 2 expected below
        // shows that it was dropped.
        fake.type = SDL_MOUSEMOTION;
        fake.motion.which = SDL_TOUCH_MOUSEID;
        fake.motion.xrel = 500;
        sdl_.handle(fake);
    });
    EXPECT_THAT(Input::getTouch(0).position, At(glm::vec2(30.f, 490.f)));
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 2.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 1.f);
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2.f);
    frame();
    EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 0.f);
    // An axis name that is not known throws instead of reading as zero.
    EXPECT_THROW(Input::getAxis("Horizontal"), std::invalid_argument);
}

TEST_F(SdlEvents, FocusGoesAndComesWithTheWindowAndHoldsTheSoundMeanwhile) {
    auto window = [&](Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        EXPECT_FALSE(sdl_.handle(ev)) << "the window hears of it too";
    };
    frame([&] { window(SDL_WINDOWEVENT_FOCUS_LOST); });
    EXPECT_FALSE(Input::hasFocus());
    EXPECT_TRUE(AudioListener::pause());
    frame([&] { window(SDL_WINDOWEVENT_FOCUS_GAINED); });
    EXPECT_TRUE(Input::hasFocus());
    EXPECT_FALSE(AudioListener::pause());

    // An ad over the game takes the player as a lost focus does, and only the end of both gives
    // them back.
    struct Step {
        const char* what;
        // The steps are lambdas of different types, some capturing `window`, so std::function
        // gives them one type to share.
        std::function<void()> act;
        bool focus;
    } steps[] = {
        {"an ad comes up", [] { Input::setCovered(true); }, false},
        {"the window loses the focus under it", [&] { window(SDL_WINDOWEVENT_FOCUS_LOST); }, false},
        {"the ad goes first", [] { Input::setCovered(false); }, false},
        {"the window comes back", [&] { window(SDL_WINDOWEVENT_FOCUS_GAINED); }, true},
        {"an ad again", [] { Input::setCovered(true); }, false},
        {"and it goes", [] { Input::setCovered(false); }, true},
    };
    // Focus and cover carry over from row to row, so the order counts: in the third step the ad is
    // gone but the window is still without focus, and the player stays away.
    for (const Step& st : steps) {
        frame(st.act);
        EXPECT_EQ(Input::hasFocus(), st.focus) << st.what;
        EXPECT_EQ(AudioListener::pause(), !st.focus) << st.what;
    }
}

}  // namespace
}  // namespace rb
