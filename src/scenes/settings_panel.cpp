#include "scenes/settings_panel.h"

#include <string>

#include "art/art.h"

namespace rb::scenes {

namespace {

// A labelled volume slider, 0 to 1, with a knob at its value; a press or a drag on it sets it.
Slider& volume(UiBuilder& ui, Transform& P, const std::string& name, const std::string& label, float y) {
    Text& l = ui.text(name + "Label", P, {{0.5f, 0.5f}, {300.f, 70.f}, {-720.f, y}}, label, 40);
    l.alignment = TextAnchor::MiddleLeft;
    Slider& s = ui.slider(name, P, {{0.5f, 0.5f}, {640.f, 34.f}, {-240.f, y}});
    s.interactable = true;
    auto& back = *s.gameObject().getComponent<Image>();
    back.raycastTarget = true;
    back.color = {0.22f, 0.25f, 0.33f, 1.f};
    RectTransform& fill = *s.fillRect;
    fill.sizeDelta = glm::vec2(0.f);  // the bar's own height, as far as the value
    fill.gameObject().getComponent<Image>()->color = kYellow;
    // The slider stretches the knob over the bar's height: 30 more makes it 64 tall.
    GameObject& area = ui.fill("HandleArea", s.transform());
    GameObject& knob = ui.element("Handle", area.transform(), {{0.f, 0.5f}, {64.f, 30.f}, {0.f, 0.f}});
    auto& k = knob.addComponent<Image>();
    k.sprite = art::sprite("button_round");
    k.raycastTarget = false;
    s.handleRect = knob.getComponent<RectTransform>();
    return s;
}

}  // namespace

SettingsWidgets buildSettingsWidgets(UiBuilder& ui, Transform& P) {
    SettingsWidgets w;
    w.music = &volume(ui, P, "Music", "MUSIC", 230.f);
    w.sfx = &volume(ui, P, "SFX", "SOUND", 110.f);
    w.nos = &volume(ui, P, "Nos", "NITRO", -10.f);
    w.pickups = &volume(ui, P, "Pickups", "PICKUPS", -130.f);
    ui.text("ControlsLabel", P, {{0.5f, 0.5f}, {700.f, 70.f}, {520.f, 230.f}}, "CONTROLS", 44, kYellow);
    const char* names[] = {"AUTO", "BUTTONS", "TILT"};
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 size{210.f, 190.f};
        Button& b = ui.button("ControlSet_" + std::to_string(i), P, {{0.5f, 0.5f}, size, {290.f + 250.f * i, 60.f}}, "", nullptr);
        Image& frame = *b.gameObject().getComponent<Image>();
        frame.sprite = art::sprite("panel");
        // The first child holds the label: the face it sits on, dark in both looks.
        GameObject& face = ui.element("Face", b.transform(), {{0.5f, 0.5f}, size - 20.f, {0.f, 0.f}});
        auto& img = face.addComponent<Image>();
        img.sprite = art::sprite("panel");
        img.color = kSettingsCard;
        img.raycastTarget = false;
        ui.text("Label", face.transform(), {{0.5f, 0.5f}, {190.f, 70.f}, {0.f, 0.f}}, names[i], 30);
        w.schemes[static_cast<std::size_t>(i)] = &frame;
        w.schemeButtons[static_cast<std::size_t>(i)] = &b;
    }
    return w;
}

}  // namespace rb::scenes
