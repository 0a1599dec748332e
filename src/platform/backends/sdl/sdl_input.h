#pragma once
// SDL events to the input state: keys, mouse, fingers, gamepads and sensors. The window's event
// pump hands every event here first; what this takes is not a window-level event.
#include <SDL.h>

namespace rb {

class SdlInput {
public:
    explicit SdlInput(SDL_Window* window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // True when the event was input and is used up.
    bool handle(const SDL_Event& ev);
    // After the last event of a frame: states derived from what is held (the desktop tilt).
    void endOfEvents();

private:
    float toScreenY(int y) const;

    SDL_Window* window_;
};

}  // namespace rb
