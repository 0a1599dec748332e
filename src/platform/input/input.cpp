#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>

namespace rb {
namespace {

constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
constexpr const char* kKeyNames[kKeys] = {"Left", "Right", "Up", "Down", "Escape", "Space",
                                          "Return", "A", "D", "W", "S"};

struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    float accelX = 0.f;
    float scroll = 0.f;
    std::vector<Touch> touches;
};

State& state() {
    static State s;
    return s;
}

std::size_t idx(Key k) { return static_cast<std::size_t>(k); }

Touch* findTouch(int fingerId) {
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

bool Input::getKey(Key k) { return state().held[idx(k)]; }
bool Input::getKeyDown(Key k) { return state().down[idx(k)]; }
bool Input::getKeyUp(Key k) { return state().up[idx(k)]; }
float Input::accelerationX() { return state().accelX; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
const Touch& Input::getTouch(int i) {
    auto& t = state().touches;
    if (i < 0 || i >= static_cast<int>(t.size())) throw std::out_of_range("Index out of bounds.");
    return t[static_cast<std::size_t>(i)];
}
const std::vector<Touch>& Input::touches() { return state().touches; }
float Input::mouseScrollDelta() { return state().scroll; }
void Input::addMouseScroll(float steps) { state().scroll += steps; }

void Input::beginFrame() {
    auto& s = state();
    s.down.fill(false);
    s.up.fill(false);
    s.scroll = 0.f;
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : s.touches) {
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Moved) t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.f);
    }
}

void Input::setKey(Key k, bool isDown) {
    auto& s = state();
    if (s.held[idx(k)] == isDown) return;
    s.held[idx(k)] = isDown;
    (isDown ? s.down : s.up)[idx(k)] = true;
}

void Input::setAccelerationX(float x) { state().accelX = std::clamp(x, -1.f, 1.f); }

void Input::touchDown(int fingerId, glm::vec2 pos) {
    if (Touch* t = findTouch(fingerId)) {
        t->position = pos;
        return;
    }
    state().touches.push_back({fingerId, pos, TouchPhase::Began});
}

void Input::touchMove(int fingerId, glm::vec2 pos) {
    if (Touch* t = findTouch(fingerId)) {
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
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

void Input::reset() { state() = State{}; }

}  // namespace rb
