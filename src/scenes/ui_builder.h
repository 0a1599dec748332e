#pragma once
// Small helpers for laying out canvases: every element gets a RectTransform placed by anchor,
// size and offset in canvas units (1920x1080).
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rb::scenes {

// The selected look's tint, also the colour of titles and totals.
inline const glm::vec4 kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
// Labels on the pale buttons, which the selected look turns yellow.
inline const glm::vec4 kInk{0.09f, 0.11f, 0.18f, 1.f};
// The cards panels lay their content on.
inline const glm::vec4 kCard{0.07f, 0.09f, 0.16f, 1.f};

struct Place {
    glm::vec2 anchor{0.5f};
    glm::vec2 size{0.f};
    glm::vec2 offset{0.f};
};

class UiBuilder {
public:
    explicit UiBuilder(Scene& scene) : scene_(scene) {}

    // The root canvas, tagged "UICanvas".
    GameObject& canvas(const std::string& name, int sortingOrder = 0);
    // An element that stretches over its parent.
    GameObject& fill(const std::string& name, Transform& parent, bool active = true);
    GameObject& element(const std::string& name, Transform& parent, const Place& at, bool active = true);
    // A full-size panel with a dimming backdrop that takes presses.
    GameObject& panel(const std::string& name, Transform& parent, bool active = false,
                      glm::vec4 backdrop = {0.f, 0.f, 0.f, 0.65f});
    Image& image(const std::string& name, Transform& parent, const Place& at, const std::string& sprite,
                 glm::vec4 color = glm::vec4(1.f), bool raycast = false);
    Text& text(const std::string& name, Transform& parent, const Place& at, const std::string& content,
               int fontSize = 40, glm::vec4 color = glm::vec4(1.f));
    // A button named after the operation it calls, with a label.
    Button& button(const std::string& name, Transform& parent, const Place& at, const std::string& label,
                   std::function<void()> onClick);
    // A control held down while pressed: fn(true) on press, fn(false) on release.
    EventTrigger& holdButton(const std::string& name, Transform& parent, const Place& at, const std::string& label,
                             std::function<void(bool)> fn);
    Slider& slider(const std::string& name, Transform& parent, const Place& at);
    // A rounded card centred on a panel, for its content; it takes no presses of its own.
    GameObject& card(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 offset = glm::vec2(0.f),
                     glm::vec4 color = kCard);
    // An icon on a button, in the label's place.
    Image& icon(Button& button, const std::string& sprite, glm::vec2 size, glm::vec4 color = kInk);

private:
    Scene& scene_;
};

}  // namespace rb::scenes
