#include <string>

#include "game/menus/main_menu_script.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {

// A labelled volume slider, 0 to 1, with a knob at its value; a press or a drag on it sets it.
Slider& volume(Menu& m, Transform& P, const std::string& name, const std::string& label, float y) {
    Text& l = m.ui.text(name + "Label", P, {{0.5f, 0.5f}, {300.f, 70.f}, {-720.f, y}}, label, 40);
    l.alignment = TextAnchor::MiddleLeft;
    Slider& s = m.ui.slider(name, P, {{0.5f, 0.5f}, {640.f, 34.f}, {-240.f, y}});
    s.interactable = true;
    auto& back = *s.gameObject().getComponent<Image>();
    back.raycastTarget = true;
    back.color = {0.22f, 0.25f, 0.33f, 1.f};
    RectTransform& fill = *s.fillRect;
    fill.sizeDelta = glm::vec2(0.f);  // the bar's own height, as far as the value
    fill.gameObject().getComponent<Image>()->color = kYellow;
    // The knob: it stands on the value, its box centred there.
    GameObject& area = m.ui.fill("HandleArea", s.transform());
    GameObject& knob = m.ui.element("Handle", area.transform(), {{0.f, 0.5f}, {64.f, 30.f}, {0.f, 0.f}});
    auto& k = knob.addComponent<Image>();
    k.sprite = art::sprite("button_round");
    k.raycastTarget = false;
    // The slider stretches it over the bar's height: 30 more makes it 64 tall.
    s.handleRect = knob.getComponent<RectTransform>();
    return s;
}

}  // namespace

// Four volumes on the left, the three control schemes on the right, save and reset below.
void buildSettings(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript* g = &m.menu;
    GameObject& panel = menuPanel(m, "SettingPanel", "SETTINGS");
    g->SettingPanel = &panel;
    Transform& P = panel.transform();
    ui.button("SettingCloseButton", P, {{0.f, 1.f}, {200.f, 100.f}, {130.f, -80.f}}, "CLOSE",
              [g] { g->SettingCloseButton(); });

    g->Music = &volume(m, P, "Music", "MUSIC", 230.f);
    g->SFX = &volume(m, P, "SFX", "SOUND", 110.f);
    g->Nos = &volume(m, P, "Nos", "NITRO", -10.f);
    g->Pickups = &volume(m, P, "Pickups", "PICKUPS", -130.f);
    g->Music->onValueChanged.add([g](float) { g->SetMusic(); });
    g->SFX->onValueChanged.add([g](float) { g->SetSFX(); });
    g->Nos->onValueChanged.add([g](float) { g->NosControl(); });
    g->Pickups->onValueChanged.add([g](float) { g->PickUpControl(); });

    ui.text("ControlsLabel", P, {{0.5f, 0.5f}, {700.f, 70.f}, {520.f, 230.f}}, "CONTROLS", 44, kYellow);
    const char* schemes[] = {"AUTO", "BUTTONS", "TILT"};
    for (int i = 0; i < 3; ++i) {
        // The game tints the scheme's image and its label: a frame around a dark face.
        FramedButton b = framedButton(m, "ControlSet_" + std::to_string(i), P,
                                      {{0.5f, 0.5f}, {210.f, 190.f}, {290.f + 250.f * i, 60.f}}, [g, i] { g->ControlSet(i); });
        ui.text("Label", b.face, {{0.5f, 0.5f}, {190.f, 70.f}, {0.f, 0.f}}, schemes[i], 30);
        g->ControlButtons.push_back(&b.frame);
    }

    ui.button("ResetButton", P, {{0.5f, 0.f}, {380.f, 120.f}, {-440.f, 150.f}}, "RESET", [g] { g->ResetButton(); });
    ui.button("SaveSettings", P, {{0.5f, 0.f}, {380.f, 120.f}, {0.f, 150.f}}, "SAVE", [g] { g->SaveSettings(); })
        .gameObject().getComponent<Image>()->color = kMenuGo;
    ui.button("StoreButtonSettingPanel", P, {{0.5f, 0.f}, {380.f, 120.f}, {440.f, 150.f}}, "STORE",
              [g] { g->StoreButtonSettingPanel(); });
}

}  // namespace rb::scenes
