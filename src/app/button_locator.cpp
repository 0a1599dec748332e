#include "app/button_locator.h"

#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_layout.h"

namespace rb::app {
std::vector<std::string_view> splitButtonPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) return parts;
        path.remove_prefix(slash + 1);
    }
}

namespace {

// The object is named by the last part and its parents, nearest first, by the parts before. Read
// from the end of the path in place: the bot looks for buttons every few frames.
bool matchesPath(const GameObject& obj, std::string_view path) {
    const Transform* t = &obj.transform();
    for (;;) {
        const auto slash = path.rfind('/');
        const std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject().name() != part) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        t = t->parent();
    }
}

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

}  // namespace

std::variant<glm::vec2, std::string> locateSliderPoint(std::string_view name, float t) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return "no active slider named " + quoted(name);
    std::vector<UiElement> elements;
    collectUiElements(*engine, elements);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const Slider* s = it->object->getComponent<Slider>();
        if (!s || !s->isActiveAndEnabled() || !matchesPath(*it->object, name)) continue;
        const Rect track = it->frame.screenRect();
        const bool vertical = s->direction == Slider::Direction::BottomToTop || s->direction == Slider::Direction::TopToBottom;
        const bool reverse = s->direction == Slider::Direction::RightToLeft || s->direction == Slider::Direction::TopToBottom;
        const float along = reverse ? 1.f - t : t;
        const glm::vec2 p = vertical ? glm::vec2{track.center().x, track.y + along * track.height}
                                     : glm::vec2{track.x + along * track.width, track.center().y};
        // On the far edge the half-open box would miss: stay a hair inside.
        const Rect visible = it->visibleRect();
        const glm::vec2 inside = glm::clamp(p, visible.min(), visible.max() - glm::vec2(0.01f));
        if (visible.empty() || glm::distance(inside, p) > 0.5f) return "slider " + quoted(name) + " is not on screen";
        if (!EventSystem::current()) return "no EventSystem to deliver the press on " + quoted(name);
        return inside;
    }
    return "no active slider named " + quoted(name);
}

Button* findButton(std::string_view name) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return nullptr;
    std::vector<UiElement> elements;
    collectUiElements(*engine, elements);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        Button* b = it->object->getComponent<Button>();
        if (b && b->isActiveAndEnabled() && matchesPath(*it->object, name)) return b;
    }
    return nullptr;
}

std::variant<glm::vec2, std::string> locateButton(std::string_view name) {
    Engine* engine = Engine::currentOrNull();
    if (!engine) return "no active button named " + quoted(name);
    // Drawn last is on top: that one a finger would reach. The list is kept between calls (main
    // thread only), so that finding a button allocates nothing.
    static std::vector<UiElement> elements;
    collectUiElements(*engine, elements);
    const UiElement* target = nullptr;
    for (auto it = elements.rbegin(); it != elements.rend() && !target; ++it) {
        const Button* b = it->object->getComponent<Button>();
        if (b && b->isActiveAndEnabled() && matchesPath(*it->object, name)) target = &*it;
    }
    if (!target) {
        // An active button outside every canvas cannot be reached either, but say why.
        bool exists = false;
        engine->forEachObject([&](GameObject& o) {
            const Button* b = o.getComponent<Button>();
            exists = exists || (b && b->isActiveAndEnabled() && !o.destroyRequested() && matchesPath(o, name));
        });
        return exists ? "button " + quoted(name) + " is not on screen" : "no active button named " + quoted(name);
    }
    const Rect visible = target->visibleRect();
    if (visible.empty()) return "button " + quoted(name) + " is not on screen";
    if (!EventSystem::current()) return "no EventSystem to deliver the click on " + quoted(name);
    return visible.center();
}

}  // namespace rb::app
