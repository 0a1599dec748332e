/*
 * Creates the UI objects that the scene builders put together. Most methods go through element(),
 * which places a RectTransform under a parent, and then add an image, text or input component;
 * fill() instead covers the whole parent and is the base of panel(). Each method returns a
 * reference to what it made, so callers can restyle it or add children and listeners.
 */
#include "scenes/ui_builder.h"

#include <algorithm>

#include "art/art.h"
#include "platform/ui/canvas.h"

namespace rb::scenes {

GameObject& UiBuilder::canvas(const std::string& name, int sortingOrder) {
    GameObject& c = scene_.createObject(name);
    c.setTag("UICanvas");
    c.addComponent<Canvas>().sortingOrder = sortingOrder;
    c.addComponent<RectTransform>();
    return c;
}

GameObject& UiBuilder::fill(const std::string& name, Transform& parent, bool active) {
    GameObject& o = scene_.createObject(name, &parent);
    o.addComponent<RectTransform>();  // anchors 0..1, no size delta: its parent's rectangle
    o.setActive(active);
    return o;
}

GameObject& UiBuilder::element(const std::string& name, Transform& parent, const Place& at, bool active) {
    GameObject& o = scene_.createObject(name, &parent);
    o.addComponent<RectTransform>().place(at.anchor, at.size, at.offset);
    o.setActive(active);
    return o;
}

GameObject& UiBuilder::panel(const std::string& name, Transform& parent, bool active, glm::vec4 backdrop) {
    GameObject& p = fill(name, parent, active);
    auto& img = p.addComponent<Image>();
    img.color = backdrop;  // a plain wash over the whole screen
    img.raycastTarget = true;  // a panel blocks presses on what lies behind it
    return p;
}

Image& UiBuilder::image(const std::string& name, Transform& parent, const Place& at, const std::string& sprite,
                        glm::vec4 color, bool raycast) {
    auto& img = element(name, parent, at).addComponent<Image>();
    // An empty name skips the art lookup and is stored as it is. The explicit std::string gives
    // both branches the same type.
    img.sprite = sprite.empty() ? sprite : std::string(art::sprite(sprite));
    img.color = color;
    img.raycastTarget = raycast;
    return img;
}

Text& UiBuilder::text(const std::string& name, Transform& parent, const Place& at, const std::string& content,
                      int fontSize, glm::vec4 color) {
    auto& t = element(name, parent, at).addComponent<Text>();
    t.text = content;
    t.fontSize = fontSize;
    t.color = color;
    // Text takes no raycasts, so a label does not get in the way of presses meant for the button
    // under it.
    t.raycastTarget = false;
    return t;
}

Button& UiBuilder::button(const std::string& name, Transform& parent, const Place& at, const std::string& label,
                          std::function<void()> onClick) {
    GameObject& o = element(name, parent, at);
    auto& img = o.addComponent<Image>();
    img.sprite = art::sprite("button");
    img.raycastTarget = true;
    auto& b = o.addComponent<Button>();
    // A null callback is skipped, which lets buildSettingsWidgets pass nullptr and leave the scene
    // to add its listeners later.
    if (onClick) b.onClick.add(std::move(onClick));
    // The font size is 0.42 of the height, cut to a whole number and capped at 40: a height of 80
    // gives 33, a height of 120 would give 50 and so gets 40. With an empty label no text object
    // is made, and the caller can add its own children.
    if (!label.empty()) {
        // Inset from the edges, and smaller where a long label would not fit.
        Text& t = text("Label", o.transform(), {{0.5f, 0.5f}, at.size - glm::vec2(24.f, 12.f), {0.f, 0.f}}, label,
                       std::min(40, static_cast<int>(at.size.y * 0.42f)), kInk);
        t.bestFit = true;  // on one line, smaller
        t.wrap = false;
        t.minSize = 18;
    }
    return b;
}

EventTrigger& UiBuilder::holdButton(const std::string& name, Transform& parent, const Place& at,
                                    const std::string& label, std::function<void(bool)> fn) {
    GameObject& o = element(name, parent, at);
    auto& img = o.addComponent<Image>();
    img.sprite = art::sprite("button_round");
    img.raycastTarget = true;
    auto& t = o.addComponent<EventTrigger>();
    // Both closures hold their own copy of fn, so state stored by value inside it is not shared
    // between press and release.
    t.pointerDown.add([fn] { fn(true); });
    t.pointerUp.add([fn] { fn(false); });
    if (!label.empty()) {
        Text& l = text("Label", o.transform(), {{0.5f, 0.5f}, at.size - glm::vec2(24.f, 12.f), {0.f, 0.f}}, label, 36, kInk);
        l.bestFit = true;
        l.wrap = false;
        l.minSize = 18;
    }
    return t;
}

Slider& UiBuilder::slider(const std::string& name, Transform& parent, const Place& at) {
    GameObject& o = element(name, parent, at);
    auto& back = o.addComponent<Image>();
    back.sprite = art::sprite("slider_back");
    auto& s = o.addComponent<Slider>();
    // A slider starts as a display only. A caller that wants input has to switch this on, as the
    // settings volumes do along with the background's raycastTarget.
    s.interactable = false;
    GameObject& fillObj = element("Fill", o.transform(), {{0.f, 0.5f}, {0.f, at.size.y}, {0.f, 0.f}});
    auto& rt = *fillObj.getComponent<RectTransform>();
    // These replace the point anchor set by element(). Both x anchors are 0 and the size delta's
    // width is 0, so the fill starts with no width at the left edge, while its y anchors span the
    // bar.
    rt.anchorMin = {0.f, 0.f};
    rt.anchorMax = {0.f, 1.f};
    fillObj.addComponent<Image>().sprite = art::sprite("slider_fill");
    s.fillRect = &rt;
    return s;
}

GameObject& UiBuilder::card(const std::string& name, Transform& parent, glm::vec2 size, glm::vec2 offset,
                            glm::vec4 color) {
    GameObject& c = element(name, parent, {{0.5f, 0.5f}, size, offset});
    auto& img = c.addComponent<Image>();
    img.sprite = art::sprite("panel");
    img.color = color;
    // Unlike panel(), a card lets presses through to what lies behind it.
    img.raycastTarget = false;
    return c;
}

Image& UiBuilder::icon(Button& button, const std::string& sprite, glm::vec2 size, glm::vec4 color) {
    return image("Icon", button.transform(), {{0.5f, 0.5f}, size, {0.f, 0.f}}, sprite, color);
}

}  // namespace rb::scenes
