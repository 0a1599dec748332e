/*
 * Opens an SDL window with an OpenGL ES 3.0 context and runs it behind the Window interface.
 * Window::open() starts video, creates the window and the context and hands both to an SdlWindow,
 * which owns them from then on; a failure on the way undoes the earlier steps and leaves the
 * reason in error. In a frame, pumpEvents() keeps the full-screen keys for itself and offers the
 * other events to SdlInput first, present() shows the picture, and frameSeconds() measures and
 * paces the time between its calls.
 */
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/backends/sdl/sdl_input.h"
#include "platform/core/log.h"
#include "platform/render/window.h"

namespace rb {
namespace {

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext ctx) : window_(w), context_(ctx), input_(w) {
        last_ = SDL_GetPerformanceCounter();
    }
    ~SdlWindow() override {
        // The context goes before its window. input_ is destroyed after this body, so its pads and
        // sensor are closed once video has been released.
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool pumpEvents() override {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            // Key repeats do not match and fall through to SdlInput, which ignores them, so
            // holding F11 switches only once.
            if (ev.type == SDL_KEYDOWN && !ev.key.repeat &&
                (ev.key.keysym.sym == SDLK_F11 ||
                 (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT) != 0))) {
                setFullscreen(!fullscreen());
                continue;  // not the game's Return
            }
            if (input_.handle(ev)) continue;
            // The rest of the queue is still read after a quit request. open_ is not set back to
            // true, so later calls return false as well.
            if (ev.type == SDL_QUIT) open_ = false;
        }
        input_.endOfEvents();
        return open_;
    }

    void present() override { SDL_GL_SwapWindow(window_); }

    void setFullscreen(bool on) override {
        // Without this, a second call with true would store the full-screen size and position as
        // the windowed ones.
        if (on == fullscreen()) return;
        if (on) {
            SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
            SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        }
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::warning(std::string("The full screen cannot be switched: ") + SDL_GetError());
            return;
        }
        // Back to the window as it was; not every desktop restores it by itself.
        if (!on && windowedW_ > 0) {
            // A window opened in full screen has no stored size: windowedW_ is still 0, and SDL
            // alone decides what it returns to.
            SDL_SetWindowSize(window_, windowedW_, windowedH_);
            SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        }
    }
    bool visible() const override {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
    }
    bool fullscreen() const override {
        return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    }

    int width() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return w;
    }
    int height() const override {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return h;
    }
    int drawableWidth() const override {
        // Framebuffer pixels, which on a high-DPI display can be more than width() and height()
        // report.
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return w;
    }
    int drawableHeight() const override {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        return h;
    }

    double frameSeconds() override {
        // A frame never ends sooner than the display can show one; with vsync presenting has
        // already waited, without it (virtual displays, drivers that ignore it) this waits.
        SDL_DisplayMode mode;
        int hz = 60;
        // An unknown rate leaves 60. 144 Hz gives a frame of about 6.9 ms, and a reported 24 Hz is
        // treated as 30.
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) hz = std::clamp(mode.refresh_rate, 30, 240);
        const double frame = 1.0 / hz;
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / freq;
        if (spent < frame) SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
        const Uint64 now = SDL_GetPerformanceCounter();
        // The clock is read again after the wait, so the result includes it. The same reading
        // starts the next frame, and no time is lost between calls.
        const double s = static_cast<double>(now - last_) / freq;
        last_ = now;
        return s;
    }

    ProcLoader glProcLoader() const override { return &SDL_GL_GetProcAddress; }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
    SdlInput input_;
    Uint64 last_ = 0;
    bool open_ = true;
    int windowedW_ = 0, windowedH_ = 0, windowedX_ = SDL_WINDOWPOS_CENTERED, windowedY_ = SDL_WINDOWPOS_CENTERED;
};

void setIcon(SDL_Window* w, const PixelImage& icon) {
    if (icon.empty()) return;
    // The surface borrows the icon's pixels, hence the const_cast, with rows of width * 4 bytes.
    // SDL makes its own copy for the window, so the surface can be freed at once. On failure the
    // window just keeps its default icon.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width,
                                                        icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return;
    SDL_SetWindowIcon(w, s);
    SDL_FreeSurface(s);
}

}  // namespace

std::unique_ptr<Window> Window::open(const Config& config, std::string& error) {
    // GL ES through EGL on X11 too, as on a phone (and beside the offscreen EGL contexts the
    // pixel tests and benchmarks make); the environment may still say otherwise.
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_X11_FORCE_EGL, "1", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // Without any display SDL settles on a window in memory: a run that nobody sees, and no word
    // of it. Only SDL_VIDEODRIVER may ask for that.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && !(asked && *asked) && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = "no display found";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // SDL uses these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     config.width, config.height, flags);
    if (!w) {
        // The text is taken before the clean-up, since later SDL calls may replace it.
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    setIcon(w, config.icon);
    SDL_SetWindowMinimumSize(w, 320, 240);
    // Adaptive vsync where the driver has it, plain vsync otherwise; frameSeconds() covers none.
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    // The swap interval belongs to the current context, which SDL_GL_CreateContext() has just set.
    // 0 is asked for outright because the driver's default may be to wait.
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    return std::make_unique<SdlWindow>(w, ctx);
}

}  // namespace rb
