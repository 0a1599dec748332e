#include <SDL.h>
#include <GLES3/gl3.h>

#include "platform/backends/sdl/sdl_input.h"
#include "platform/render/window.h"

namespace rb {
namespace {

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* w, SDL_GLContext ctx) : window_(w), context_(ctx), input_(w) {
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
            if (input_.handle(ev)) continue;
            switch (ev.type) {
                case SDL_QUIT: open_ = false; break;
                default: break;
            }
        }
        input_.endOfEvents();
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
    SDL_Window* window_;
    SDL_GLContext context_;
    SdlInput input_;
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
