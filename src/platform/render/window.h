#pragma once
// The game window: an SDL window with an OpenGL ES 3 context, current on the main thread.
// Platform events (keys, touches, closing) go into the input state; window-level keys are its
// own: F11 and Alt+Enter switch between a window and the full screen. The render backend draws
// into the context and present() shows the frame.
#include <memory>
#include <string>

#include "platform/render/pixel_image.h"

namespace rb {

class Window {
public:
    struct Config {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        std::string title = "Roadblaze";
        PixelImage icon;  // empty: the desktop's default
        bool vsync = true;
    };
    using ProcLoader = void* (*)(const char* name);
    virtual ~Window() = default;

    // Null when there is no display or no GL ES 3 driver; `error` then says why.
    static std::unique_ptr<Window> open(const Config& config, std::string& error);

    // Feeds this frame's events into the input state; false once the window was closed.
    virtual bool pumpEvents() = 0;
    virtual void present() = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    // False while the window is minimised or hidden: nobody sees what is drawn.
    virtual bool visible() const = 0;
    // In screen coordinates (what touches and the UI use) and in drawable pixels (high-DPI).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // Seconds since the last call, measured. Where presenting does not wait for the display
    // (no vsync, virtual displays) it waits out the display's frame time instead of spinning.
    virtual double frameSeconds() = 0;
    // Finds GL functions of the context, extensions included.
    virtual ProcLoader glProcLoader() const = 0;
};

}  // namespace rb
