#include <optional>

#include <SDL.h>
#include <GLES3/gl3.h>

#include "platform/input/input.h"
#include "platform/render/window.h"

namespace rb {
namespace {

std::optional<Key> mapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: return Key::Return;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_s: return Key::S;
        default: return std::nullopt;
    }
}

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext ctx) : window_(w), context_(ctx) {
        last_ = SDL_GetPerformanceCounter();
    }
    ~SdlWindow() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool pumpEvents() override {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            switch (ev.type) {
                case SDL_QUIT: open_ = false; break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    if (ev.key.repeat) break;
                    if (auto k = mapKey(ev.key.keysym.sym)) Input::setKey(*k, ev.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) Input::touchDown(0, toScreen(ev.button.x, ev.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (ev.motion.state & SDL_BUTTON_LMASK) Input::touchMove(0, toScreen(ev.motion.x, ev.motion.y));
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT) Input::touchUp(0, toScreen(ev.button.x, ev.button.y));
                    break;
                default: break;
            }
        }
        // A/D tilt on desktop, like leaning a phone.
        float tilt = 0.f;
        if (Input::getKey(Key::A)) tilt -= 0.5f;
        if (Input::getKey(Key::D)) tilt += 0.5f;
        Input::setAccelerationX(tilt);
        return open_;
    }

    void clear(const glm::vec4& c) override {
        glViewport(0, 0, drawableWidth(), drawableHeight());
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void present() override { SDL_GL_SwapWindow(window_); }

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
        // Without vsync (virtual displays) cap at 60 frames a second instead of spinning.
        const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last_) / freq;
        if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
        const Uint64 now = SDL_GetPerformanceCounter();
        const double s = static_cast<double>(now - last_) / freq;
        last_ = now;
        return s;
    }

private:
    glm::vec2 toScreen(int x, int y) const { return {static_cast<float>(x), static_cast<float>(height() - y)}; }

    SDL_Window* window_;
    SDL_GLContext context_;
    Uint64 last_ = 0;
    bool open_ = true;
};

}  // namespace

std::unique_ptr<Window> Window::open(const Config& config, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     config.width, config.height, flags);
    if (!w) {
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
    SDL_GL_SetSwapInterval(1);
    return std::make_unique<SdlWindow>(w, ctx);
}

}  // namespace rb
