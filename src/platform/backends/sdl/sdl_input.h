#pragma once
// SDL events to the input state: keys, mouse, fingers, gamepads, the accelerometer and the
// window's focus. The window's event pump hands every event here first; what this takes is not
// a window-level event. Several sources make one control (the left arrow, A, the d-pad and the
// stick all steer left); a control is written to the input state only when its sources change
// it, so scripted input holds between hardware changes.
#include <array>
#include <cstdint>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace rb {

// The sideways tilt (-1..1, right positive, as the game reads it) from an accelerometer reading
// in m/s² (SDL's axes: the reading points away from the ground) on a display held in `o`.
float tiltFromAccelerometer(const float reading[3], SDL_DisplayOrientation o);

class SdlInput {
public:
    // Null window: touches are placed on the Screen's size (tests without a display).
    explicit SdlInput(SDL_Window* window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // True when the event was input and is used up (focus changes are noted and passed on).
    bool handle(const SDL_Event& ev);
    // After the last event of a frame: the controls derived from what is held.
    void endOfEvents();

private:
    enum Raw { kLeft, kRight, kUp, kDown, kA, kD, kW, kS, kEscape, kSpace, kReturn, kC, kRawCount };
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> tapped{};  // went down since the last frame
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    };

    void addPad(int deviceIndex);
    void removePad(SDL_JoystickID id);
    Pad* pad(SDL_JoystickID id);
    glm::vec2 toScreen(float x, float y) const;  // window pixels, top-left origin
    glm::vec2 fingerToScreen(float nx, float ny) const;
    int fingerSlot(SDL_FingerID id, bool make);

    SDL_Window* window_;
    bool padsReady_ = false;
    bool sensorsReady_ = false;
    SDL_Sensor* accelerometer_ = nullptr;
    std::vector<Pad> pads_;
    std::array<bool, kRawCount> raw_{};
    std::array<bool, kRawCount> tapped_{};  // went down since the last frame, even if up again
    std::array<std::int8_t, 32> written_{};  // per Key, then per PadButton: -1 unknown, 0 up, 1 down
    float writtenTilt_ = 0.f;
    std::vector<std::pair<SDL_FingerID, int>> fingers_;
    SDL_FingerID primaryFinger_ = -1;
};

}  // namespace rb
