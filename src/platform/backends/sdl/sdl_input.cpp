#include "platform/backends/sdl/sdl_input.h"

#include <optional>

#include "platform/input/input.h"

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

}  // namespace

SdlInput::SdlInput(SDL_Window* window) : window_(window) {}
SdlInput::~SdlInput() = default;

float SdlInput::toScreenY(int y) const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return static_cast<float>(h - y);
}

bool SdlInput::handle(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (ev.key.repeat) return true;
            if (auto k = mapKey(ev.key.keysym.sym)) Input::setKey(*k, ev.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT)
                Input::touchDown(0, {static_cast<float>(ev.button.x), toScreenY(ev.button.y)});
            return true;
        case SDL_MOUSEMOTION:
            if (ev.motion.state & SDL_BUTTON_LMASK)
                Input::touchMove(0, {static_cast<float>(ev.motion.x), toScreenY(ev.motion.y)});
            return true;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT)
                Input::touchUp(0, {static_cast<float>(ev.button.x), toScreenY(ev.button.y)});
            return true;
        case SDL_MOUSEWHEEL: {
            const float steps = static_cast<float>(ev.wheel.y);
            Input::addMouseScroll(ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -steps : steps);
            return true;
        }
        default: return false;
    }
}

void SdlInput::endOfEvents() {
    // A/D tilt on desktop, like leaning a phone.
    float tilt = 0.f;
    if (Input::getKey(Key::A)) tilt -= 0.5f;
    if (Input::getKey(Key::D)) tilt += 0.5f;
    Input::setAccelerationX(tilt);
}

}  // namespace rb
