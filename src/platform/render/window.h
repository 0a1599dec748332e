#pragma once
// The game window: an SDL window with an OpenGL ES 3 context, current on the main thread.
// Platform events (keys, touches, closing) go into the input state; the render backend draws into
// the context between clear() and present().
#include <memory>
#include <string>

#include <glm/vec4.hpp>

namespace rb {

class Window {
public:
    struct Config {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        std::string title = "Roadblaze";
    };
    virtual ~Window() = default;

    // Null when there is no display or no GL ES 3 driver; `error` then says why.
    static std::unique_ptr<Window> open(const Config& config, std::string& error);

    // Feeds this frame's events into the input state; false once the window was closed.
    virtual bool pumpEvents() = 0;
    virtual void clear(const glm::vec4& color) = 0;
    virtual void present() = 0;
    // In screen coordinates (what touches and the UI use) and in drawable pixels (high-DPI).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Seconds since the last call, measured.
    virtual double frameSeconds() = 0;
};

}  // namespace rb
