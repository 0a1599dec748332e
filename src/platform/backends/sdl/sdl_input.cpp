/*
 * Turns SDL events into the Input state in two stages. handle() passes touches, pointer movement,
 * scroll and focus straight on, but only stores keys, pad buttons and axes. endOfEvents() then
 * merges what is stored, from the keyboard and the open pads, into keys, pad buttons and one tilt
 * value, and writes just those that differ from its last write. It must run after a frame's last
 * event, because it also clears the record of quick taps.
 */
#include "platform/backends/sdl/sdl_input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/vibration.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/screen.h"

namespace rb {
namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kStickAsArrow = 0.5f;   // a stick pushed this far is an arrow key
constexpr float kTriggerAsKey = 0.25f;  // a trigger pulled this far is the accelerator or brake
constexpr float kKeyTilt = 0.5f;        // A or D lean the "phone" this far

// The results index raw_ and tapped_, so they must keep the order of SdlInput::Raw, which is
// private and cannot be named here: D gives 5, which is kD. For -1 handle() stores nothing.
int rawKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return 0;
        case SDLK_RIGHT: return 1;
        case SDLK_UP: return 2;
        case SDLK_DOWN: return 3;
        case SDLK_a: return 4;
        case SDLK_d: return 5;
        case SDLK_w: return 6;
        case SDLK_s: return 7;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return 8;  // the phone's back key
        case SDLK_SPACE: return 9;
        case SDLK_RETURN: return 10;
        case SDLK_c: return 11;
        default: return -1;
    }
}

int padButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A: return static_cast<int>(PadButton::A);
        case SDL_CONTROLLER_BUTTON_B: return static_cast<int>(PadButton::B);
        case SDL_CONTROLLER_BUTTON_X: return static_cast<int>(PadButton::X);
        case SDL_CONTROLLER_BUTTON_Y: return static_cast<int>(PadButton::Y);
        case SDL_CONTROLLER_BUTTON_BACK: return static_cast<int>(PadButton::Back);
        case SDL_CONTROLLER_BUTTON_START: return static_cast<int>(PadButton::Start);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return static_cast<int>(PadButton::LeftShoulder);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return static_cast<int>(PadButton::RightShoulder);
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return static_cast<int>(PadButton::DpadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return static_cast<int>(PadButton::DpadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return static_cast<int>(PadButton::DpadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return static_cast<int>(PadButton::DpadRight);
        default: return -1;
    }
}

// Sint16 reaches one step further down than up: -32768 / 32767 falls just below -1, and the clamp
// brings it back. Triggers report 0 to 32767 and come out as 0 to 1.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.f, -1.f, 1.f); }

}  // namespace

float tiltFromAccelerometer(const float r[3], SDL_DisplayOrientation o) {
    // The reading points up; the game's tilt is how far the screen's right edge dips, in g.
    float right = 0.f;  // the up vector along the screen's right
    // The sensor's axes stay fixed to the device while the picture turns, so the orientation
    // decides which of them runs across the screen.
    switch (o) {
        case SDL_ORIENTATION_LANDSCAPE: right = -r[1]; break;  // device top to the left
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: right = r[1]; break;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: right = -r[0]; break;
        default: right = r[0]; break;
    }
    // The sign flips because the up vector leans away from the edge that dips. In landscape, r[1]
    // = 4.9 gives right = -4.9 and a tilt of about 0.5.
    const float t = -right / SDL_STANDARD_GRAVITY;
    // NaN would pass through the clamp, and as it never equals writtenTilt_ it would be written
    // again each frame. Such a reading counts as level.
    return std::isfinite(t) ? std::clamp(t, -1.f, 1.f) : 0.f;
}

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    // -1 matches neither up nor down, so the first endOfEvents() writes its keys and pad buttons
    // once, released ones too.
    written_.fill(-1);
    padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsReady_) Log::warning(std::string("Gamepads are not available: ") + SDL_GetError());
    sensorsReady_ = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (sensorsReady_) {
        // The first accelerometer that opens is kept; one that fails to open leaves the pointer
        // null and the search goes on.
        for (int i = 0; i < SDL_NumSensors() && !accelerometer_; ++i)
            if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer_ = SDL_SensorOpen(i);
        if (accelerometer_) Log::info(std::string("Accelerometer: ") + SDL_SensorGetName(accelerometer_));
    }
    // Pads already plugged in arrive as "added" events too; opening is done once, there.
    Vibration::setHandler([this] {
        // The low and high frequency motors run at about 63% and 88% for 300 ms, on the pads open
        // at the time of the call.
        for (const Pad& p : pads_) SDL_GameControllerRumble(p.controller, 0xA000, 0xE000, 300);
    });
}

SdlInput::~SdlInput() {
    // The handler goes first, since it reaches pads_ through this. Pads and the sensor are then
    // closed before the subsystems they belong to.
    Vibration::setHandler({});
    for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
    pads_.clear();
    Input::setGamepadCount(0);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    if (sensorsReady_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

glm::vec2 SdlInput::toScreen(float x, float y) const {
    int w = Screen::width(), h = Screen::height();
    // Without a window the Screen's size stands. SDL counts y down from the top and the game up
    // from the bottom: y = 100 in a window 720 high becomes 620.
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {x, static_cast<float>(h) - y};
}

glm::vec2 SdlInput::fingerToScreen(float nx, float ny) const {
    int w = Screen::width(), h = Screen::height();
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {nx * static_cast<float>(w), (1.f - ny) * static_cast<float>(h)};
}

// Only a finger going down may take a new number. A move or lift of a finger not on record gets
// -1, and handle() drops it.
int SdlInput::fingerSlot(SDL_FingerID id, bool make) {
    for (auto& [f, slot] : fingers_)
        if (f == id) return slot;
    if (!make) return -1;
    // Touch 0 is the mouse; fingers take the lowest free number from 1.
    int slot = 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [slot](const auto& e) { return e.second == slot; })) ++slot;
    // Numbers are used again: with fingers on 1 and 2, lifting 1 lets the next finger take 1 while
    // the other stays 2.
    fingers_.emplace_back(id, slot);
    return slot;
}

// The result points into the pads_ vector, so it holds only until a pad is added or removed.
SdlInput::Pad* SdlInput::pad(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return &p;
    return nullptr;
}

void SdlInput::addPad(int deviceIndex) {
    // A second "added" event for a pad already open must not put it in pads_ twice or raise the
    // count.
    if (!padsReady_ || pad(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    Pad p;
    p.controller = c;
    // A device index can shift as devices come and go; the instance id stays with the pad while it
    // is connected, and later events carry it.
    p.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    pads_.push_back(p);
    Input::setGamepadCount(static_cast<int>(pads_.size()));
    const char* name = SDL_GameControllerName(c);
    Log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

void SdlInput::removePad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    Input::setGamepadCount(static_cast<int>(pads_.size()));
    Log::info("Gamepad disconnected");
}

bool SdlInput::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!ev.key.repeat)
                if (const int r = rawKey(ev.key.keysym.sym); r >= 0) {
                    const auto i = static_cast<std::size_t>(r);
                    raw_[i] = ev.type == SDL_KEYDOWN;
                    // A press stays noted here until endOfEvents(), even when its release follows
                    // in the same batch and clears raw_.
                    tapped_[i] = tapped_[i] || raw_[i];
                }
            return true;

        // The mouse is touch 0; mouse events SDL makes up from fingers are left to the fingers.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT) {
                const glm::vec2 p = toScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
                if (ev.type == SDL_MOUSEBUTTONDOWN)
                    Input::touchDown(0, p);
                else
                    Input::touchUp(0, p);
            }
            return true;
        case SDL_MOUSEMOTION:
            if (ev.motion.which != SDL_TOUCH_MOUSEID) {
                // Movement counts with or without a button held, while touch 0 moves only with the
                // left button down. y is negated because the game's y grows upwards.
                Input::addPointerMovement({static_cast<float>(ev.motion.xrel), -static_cast<float>(ev.motion.yrel)});
                if (ev.motion.state & SDL_BUTTON_LMASK)
                    Input::touchMove(0, toScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
            }
            return true;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) return true;
            const float notches = ev.wheel.preciseY * (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f);
            Input::addMouseScroll(notches);
            return true;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;  // made up from the mouse
            const glm::vec2 p = fingerToScreen(ev.tfinger.x, ev.tfinger.y);
            const int slot = fingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
            if (slot < 0) return true;
            if (ev.type == SDL_FINGERDOWN) {
                Input::touchDown(slot, p);
                // When this finger lifts, the next one to go down takes over, not one already
                // resting on the screen.
                if (primaryFinger_ < 0) primaryFinger_ = ev.tfinger.fingerId;
            } else if (ev.type == SDL_FINGERMOTION) {
                Input::touchMove(slot, p);
                // The first finger down drags the pointer axes, as a mouse would.
                if (ev.tfinger.fingerId == primaryFinger_) {
                    // The change is a fraction of the window too; subtracting the mapped origin
                    // cancels the offset of the y flip. In 1280 x 720, (0.1, 0.05) gives (128,
                    // -36).
                    const glm::vec2 d = fingerToScreen(ev.tfinger.dx, ev.tfinger.dy) - fingerToScreen(0.f, 0.f);
                    Input::addPointerMovement(d);
                }
            } else {
                Input::touchUp(slot, p);
                std::erase_if(fingers_, [&](const auto& e) { return e.first == ev.tfinger.fingerId; });
                if (ev.tfinger.fingerId == primaryFinger_) primaryFinger_ = -1;
            }
            return true;
        }

        // Here "which" is a device index; in the removal, button and axis events below it is an
        // instance id.
        case SDL_CONTROLLERDEVICEADDED: addPad(ev.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: removePad(ev.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* p = pad(ev.cbutton.which); p && ev.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                p->buttons[ev.cbutton.button] = ev.type == SDL_CONTROLLERBUTTONDOWN;
                p->tapped[ev.cbutton.button] = p->tapped[ev.cbutton.button] || p->buttons[ev.cbutton.button];
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* p = pad(ev.caxis.which); p && ev.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                p->axes[ev.caxis.axis] = axisValue(ev.caxis.value);
            return true;

        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::setFocus(false);
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::setFocus(true);
            return false;  // the window hears of it too
        case SDL_APP_WILLENTERBACKGROUND: Input::setFocus(false); return false;
        case SDL_APP_DIDENTERFOREGROUND: Input::setFocus(true); return false;
        default: return false;
    }
}

void SdlInput::endOfEvents() {
    // What every pad holds together.
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> b{};
    float stickX = 0.f, accel = 0.f, brake = 0.f;
    // A press let go within the same frame still counts as down for this one frame: on a slow
    // frame a quick tap would otherwise never reach the game.
    for (Pad& p : pads_) {
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = b[i] || p.buttons[i] || p.tapped[i];
        p.tapped.fill(false);
        const float x = p.axes[SDL_CONTROLLER_AXIS_LEFTX];
        // With several pads the stick pushed furthest wins, whichever its side: -0.8 and 0.3 give
        // -0.8. The triggers take the deepest pull.
        if (std::abs(x) > std::abs(stickX)) stickX = x;
        accel = std::max(accel, p.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]);
        brake = std::max(brake, p.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT]);
    }
    if (std::abs(stickX) < kStickDeadZone) stickX = 0.f;
    // The keys the pads' buttons hold as well; the stick steers as the d-pad does.
    std::array<bool, static_cast<std::size_t>(Key::Count)> padKey{};
    for (int sdl = 0; sdl < SDL_CONTROLLER_BUTTON_MAX; ++sdl) {
        const int pb = padButton(sdl);
        if (pb < 0 || !b[static_cast<std::size_t>(sdl)]) continue;
        // A button may stand for no key; it is still written as a pad button further down.
        if (const auto k = keyHeldByPad(static_cast<PadButton>(pb))) padKey[static_cast<std::size_t>(*k)] = true;
    }
    const auto held = [&padKey](Key k) { return padKey[static_cast<std::size_t>(k)]; };
    const bool padLeft = held(Key::Left) || stickX <= -kStickAsArrow;
    const bool padRight = held(Key::Right) || stickX >= kStickAsArrow;

    std::array<bool, kRawCount> raw{};
    // A key pressed and released between two calls has raw_ false but tapped_ true: it is written
    // as down now, and as up at the next call, when tapped_ is clear.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = raw_[i] || tapped_[i];
    tapped_.fill(false);

    // The comparison is with the value last written here, not with what Input holds now. If a
    // script sets Left while the hardware stays up, the stored 0 still matches and the script's
    // value stands.
    auto write = [this](std::size_t slot, bool down, auto apply) {
        const std::int8_t v = down ? 1 : 0;
        if (written_[slot] == v) return;
        written_[slot] = v;
        apply(down);
    };
    auto key = [&](Key k, bool down) {
        write(static_cast<std::size_t>(k), down, [k](bool d) { Input::setKey(k, d); });
    };
    key(Key::Left, raw[kLeft] || raw[kA] || padLeft);
    key(Key::Right, raw[kRight] || raw[kD] || padRight);
    key(Key::Up, raw[kUp] || raw[kW] || accel >= kTriggerAsKey);
    key(Key::Down, raw[kDown] || raw[kS] || brake >= kTriggerAsKey);
    key(Key::Escape, raw[kEscape] || held(Key::Escape));
    key(Key::Space, raw[kSpace]);
    key(Key::Return, raw[kReturn]);
    key(Key::A, raw[kA]);
    key(Key::D, raw[kD]);
    key(Key::W, raw[kW]);
    key(Key::S, raw[kS]);
    key(Key::C, raw[kC]);
    for (int sdl = 0; sdl < SDL_CONTROLLER_BUTTON_MAX; ++sdl) {
        const int pb = padButton(sdl);
        if (pb < 0) continue;
        const auto button = static_cast<PadButton>(pb);
        // Pad buttons follow the keys in written_, so Key::Count plus the highest PadButton value
        // must stay below its 32 entries.
        write(static_cast<std::size_t>(Key::Count) + static_cast<std::size_t>(pb), b[static_cast<std::size_t>(sdl)],
              [button](bool d) { Input::setPadButton(button, d); });
    }

    // The tilt: a phone's accelerometer where there is one; on a desktop the stick, the d-pad
    // or A/D lean the phone instead.
    float tilt = 0.f;
    // With an accelerometer, pads and keys do not tilt at all; a failed reading gives 0.
    if (accelerometer_) {
        float r[3] = {0.f, 0.f, 0.f};
        if (SDL_SensorGetData(accelerometer_, r, 3) == 0) tilt = tiltFromAccelerometer(r, SDL_GetDisplayOrientation(0));
    } else if (stickX != 0.f) {
        // The travel beyond the dead zone is stretched over the full range, so the tilt grows from
        // 0 at its edge instead of jumping: 0.575 gives 0.425 / 0.85 = 0.5, and 1 gives 1.
        tilt = (stickX - std::copysign(kStickDeadZone, stickX)) / (1.f - kStickDeadZone);
    } else if (b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] != b[SDL_CONTROLLER_BUTTON_DPAD_RIGHT]) {
        tilt = b[SDL_CONTROLLER_BUTTON_DPAD_LEFT] ? -1.f : 1.f;
    } else {
        // A and D together cancel out to 0.
        tilt = (raw[kD] ? kKeyTilt : 0.f) - (raw[kA] ? kKeyTilt : 0.f);
    }
    if (tilt != writtenTilt_) {
        writtenTilt_ = tilt;
        Input::setAccelerationX(tilt);
    }
}

}  // namespace rb
