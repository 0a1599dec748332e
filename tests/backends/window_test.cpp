// The game's window on a private X display: F11 and Alt+Enter switch to the full screen and
// back, the size the UI lays out on follows, and Return alone still reaches the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <thread>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/input/input.h"
#include "platform/render/window.h"
#include "support/virtual_display.h"

namespace rb::test {
namespace {

void key(SDL_Keycode k, Uint16 mod, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// Presses a key and waits (a little) for the display to settle on `fullscreen`.
bool pressAndSettle(Window& w, SDL_Keycode k, Uint16 mod, bool fullscreen, int width) {
    key(k, mod, true);
    key(k, mod, false);
    for (int i = 0; i < 100; ++i) {
        Input::beginFrame();
        w.pumpEvents();
        if (w.fullscreen() == fullscreen && w.width() == width) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Window, F11AndAltEnterSwitchTheFullScreenAndBack) {
    VirtualDisplay x("1024x768x24");
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
#if defined(__SANITIZE_ADDRESS__)
    // The window is this process's own: see WindowedChildren.
    const __lsan::ScopedDisabler windowed;
#endif
    Input::reset();
    std::string why;
    Window::Config c;
    c.width = 640;
    c.height = 480;
    auto w = Window::open(c, why);
    ASSERT_TRUE(w) << why;
    EXPECT_EQ(w->width(), 640);
    EXPECT_EQ(w->height(), 480);
    EXPECT_EQ(w->drawableWidth(), 640);
    EXPECT_NE(w->glProcLoader()("glGenQueriesEXT"), nullptr);

    EXPECT_TRUE(pressAndSettle(*w, SDLK_F11, KMOD_NONE, true, 1024)) << w->width();
    EXPECT_EQ(w->height(), 768);
    EXPECT_TRUE(pressAndSettle(*w, SDLK_RETURN, KMOD_LALT, false, 640)) << w->width() << " full " << w->fullscreen();
    EXPECT_FALSE(Input::getKey(Key::Return)) << "Alt+Enter is the window's, not the game's";
    key(SDLK_RETURN, KMOD_NONE, true);
    Input::beginFrame();
    w->pumpEvents();
    EXPECT_TRUE(Input::getKey(Key::Return));
    EXPECT_FALSE(w->fullscreen());
    Input::reset();
}

// Waits (a little) for the window to report `visible`.
bool settlesVisible(Window& w, bool visible) {
    for (int i = 0; i < 100; ++i) {
        Input::beginFrame();
        w.pumpEvents();
        if (w.visible() == visible) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// The loop draws nothing while nobody can see the window.
TEST(Window, IsNotVisibleWhileHiddenAndIsAgainOnceShown) {
    VirtualDisplay x("1024x768x24");
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
#if defined(__SANITIZE_ADDRESS__)
    const __lsan::ScopedDisabler windowed;
#endif
    Input::reset();
    std::string why;
    Window::Config c;
    c.width = 320;
    c.height = 240;
    auto w = Window::open(c, why);
    ASSERT_TRUE(w) << why;
    SDL_Window* sdl = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdl, nullptr);
    EXPECT_TRUE(settlesVisible(*w, true));
    SDL_HideWindow(sdl);
    EXPECT_TRUE(settlesVisible(*w, false));
    SDL_ShowWindow(sdl);
    EXPECT_TRUE(settlesVisible(*w, true));
    Input::reset();
}

}  // namespace
}  // namespace rb::test
