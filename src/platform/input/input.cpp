/*
 * Collects keyboard, gamepad, touch, pointer and tilt input into one shared state that game code
 * polls. The setters and touch calls write into it as events arrive, and the getters read it
 * without changing it. beginFrame() has to run before a frame's events are fed in: it drops the
 * edges, movement and ended touches of the frame before, and would wipe newer ones if it ran after
 * them. Held buttons, tilt and focus carry over from frame to frame. A change in overall focus
 * also pauses or resumes the audio listener.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/audio/audio_listener.h"

namespace rb {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
// Indexed by the enum's value, so the order here must match Key. A missing name would leave a null
// pointer that the lookups then read.
constexpr const char* kKeyNames[kKeys] = {"Left", "Right", "Up", "Down", "Escape", "Space",
                                          "Return", "A", "D", "W", "S", "C"};
constexpr std::size_t kPad = static_cast<std::size_t>(PadButton::Count);
constexpr const char* kPadNames[kPad] = {"A",        "B",       "X",        "Y",        "Back",    "Start",
                                         "LeftShoulder", "RightShoulder", "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr float kAxisPerPixel = 0.1f;
constexpr float kAxisPerNotch = 0.1f;

template <std::size_t N>
struct Buttons {
    std::array<bool, N> held{};
    std::array<bool, N> down{};
    std::array<bool, N> up{};
    bool anyDown = false;
    void set(std::size_t i, bool isDown) {
        // A repeated report of the same state raises no second edge. A press and release within
        // one frame leave held false, but both down and up true.
        if (held[i] == isDown) return;
        held[i] = isDown;
        (isDown ? down : up)[i] = true;
        anyDown = anyDown || isDown;
    }
    void clearEdges() {
        down.fill(false);
        up.fill(false);
        anyDown = false;
    }
};

struct State {
    Buttons<kKeys> keys;
    Buttons<kPad> pad;
    int gamepads = 0;
    float accelX = 0.f;
    std::vector<Touch> touches;
    glm::vec2 pointer{0.f};
    float scroll = 0.f;
    bool focus = true;
    bool covered = false;
};

State& state() {
    static State s;
    return s;
}

std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
std::size_t idx(PadButton b) { return static_cast<std::size_t>(b); }

Touch* findTouch(int fingerId) {
    // Ended touches stay listed until the next beginFrame(), so they are skipped here: a finger id
    // used again in the same frame gets an entry of its own.
    for (auto& t : state().touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

}  // namespace

std::optional<Key> keyFromName(std::string_view name) {
    for (std::size_t i = 0; i < kKeys; ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    if (name == "Back") return Key::Escape;  // the phone's back key arrives as Escape
    return std::nullopt;
}

const char* keyName(Key k) { return kKeyNames[idx(k)]; }

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPad; ++i)
        if (name == kPadNames[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

const char* padButtonName(PadButton b) { return kPadNames[idx(b)]; }

std::optional<Key> keyHeldByPad(PadButton b) {
    switch (b) {
        case PadButton::DpadLeft: return Key::Left;
        case PadButton::DpadRight: return Key::Right;
        case PadButton::B: return Key::Escape;
        default: return std::nullopt;
    }
}

bool Input::getKey(Key k) { return state().keys.held[idx(k)]; }
bool Input::getKeyDown(Key k) { return state().keys.down[idx(k)]; }
bool Input::getKeyUp(Key k) { return state().keys.up[idx(k)]; }
bool Input::anyKeyDown() { return state().keys.anyDown; }
float Input::accelerationX() { return state().accelX; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
// The reference points into the touch list, so it holds only until a touch is added or removed.
const Touch& Input::getTouch(int i) {
    auto& t = state().touches;
    if (i < 0 || i >= static_cast<int>(t.size())) throw std::out_of_range("Index out of bounds.");
    return t[static_cast<std::size_t>(i)];
}
const std::vector<Touch>& Input::touches() { return state().touches; }

float Input::getAxis(std::string_view name) {
    const State& s = state();
    // Movement is summed over the frame, so 25 pixels to the right read as 2.5.
    if (name == "Mouse X") return s.pointer.x * kAxisPerPixel;
    if (name == "Mouse Y") return s.pointer.y * kAxisPerPixel;
    if (name == "Mouse ScrollWheel") return s.scroll * kAxisPerNotch;
    throw std::invalid_argument("Input Axis " + std::string(name) + " is not setup.");
}

int Input::gamepadCount() { return state().gamepads; }
bool Input::getPadButton(PadButton b) { return state().pad.held[idx(b)]; }
bool Input::getPadButtonDown(PadButton b) { return state().pad.down[idx(b)]; }
bool Input::getPadButtonUp(PadButton b) { return state().pad.up[idx(b)]; }
bool Input::anyPadButtonDown() { return state().pad.anyDown; }

bool Input::hasFocus() { return state().focus && !state().covered; }

void Input::beginFrame() {
    auto& s = state();
    s.keys.clearEdges();
    s.pad.clearEdges();
    s.pointer = {0.f, 0.f};
    s.scroll = 0.f;
    // Removed here and not in touchUp(), so that readers get one frame in which to see the Ended
    // phase.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : s.touches) {
        t.deltaPosition = {0.f, 0.f};
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
    }
}

void Input::setKey(Key k, bool isDown) { state().keys.set(idx(k), isDown); }

// NaN is tested first because clamp would let it through.
void Input::setAccelerationX(float x) { state().accelX = std::isnan(x) ? 0.f : std::clamp(x, -1.f, 1.f); }

void Input::touchDown(int fingerId, glm::vec2 pos) {
    // A finger already down only has its position replaced: its phase and delta stay as they are.
    if (Touch* t = findTouch(fingerId)) {
        t->position = pos;
        return;
    }
    state().touches.push_back({fingerId, pos, TouchPhase::Began, {0.f, 0.f}});
}

void Input::touchMove(int fingerId, glm::vec2 pos) {
    if (Touch* t = findTouch(fingerId)) {
        // A touch that began this frame keeps Began even if it moves, so its start isn't hidden
        // from readers.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        // Deltas add up over a frame's events: moves from x 10 to 14 and then to 20 give 10.
        t->deltaPosition += pos - t->position;
        t->position = pos;
    }
}

void Input::touchUp(int fingerId, glm::vec2 pos) {
    if (Touch* t = findTouch(fingerId)) {
        t->deltaPosition += pos - t->position;
        t->position = pos;
        t->phase = TouchPhase::Ended;
    }
}

void Input::touchCancel(int fingerId) {
    // A cancelled touch vanishes at once, with no Ended phase for readers to take as a lift.
    std::erase_if(state().touches, [fingerId](const Touch& t) { return t.fingerId == fingerId; });
}

void Input::addPointerMovement(glm::vec2 pixels) { state().pointer += pixels; }
void Input::addMouseScroll(float steps) { state().scroll += steps; }
float Input::mouseScrollDelta() { return state().scroll; }
void Input::setGamepadCount(int n) { state().gamepads = std::max(0, n); }
void Input::setPadButton(PadButton b, bool isDown) { state().pad.set(idx(b), isDown); }

void Input::setFocus(bool focused) {
    const bool had = hasFocus();
    state().focus = focused;
    // Audio is told only when the combined result flips: losing focus while already covered
    // changes nothing here.
    if (hasFocus() != had) AudioListener::setPause(!hasFocus());
}

void Input::setCovered(bool covered) {
    const bool had = hasFocus();
    state().covered = covered;
    if (hasFocus() != had) AudioListener::setPause(!hasFocus());
}

// Buttons held at this point are forgotten without an up edge.
void Input::reset() { state() = State{}; }

}  // namespace rb
