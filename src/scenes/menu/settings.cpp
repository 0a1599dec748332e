#include <string>

#include "game/menus/main_menu_script.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {

// A labelled volume slider, 0 to 1; a press or a drag on it sets the value.
Slider& volume(Menu& m, Transform& P, const std::string& name, const std::string& label, float y) {
    Text& l = m.ui.text(name + "Label", P, {{0.5f, 0.5f}, {300.f, 70.f}, {-720.f, y}}, label, 40);
    l.alignment = TextAnchor::MiddleLeft;
    Slider& s = m.ui.slider(name, P, {{0.5f, 0.5f}, {640.f, 46.f}, {-240.f, y}});
    s.interactable = true;
    s.gameObject().getComponent<Image>()->raycastTarget = true;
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
        Button& b = ui.button("ControlSet_" + std::to_string(i), P, {{0.5f, 0.5f}, {210.f, 190.f}, {290.f + 250.f * i, 60.f}},
                              schemes[i], [g, i] { g->ControlSet(i); });
        g->ControlButtons.push_back(b.gameObject().getComponent<Image>());
    }

    ui.button("ResetButton", P, {{0.5f, 0.f}, {380.f, 120.f}, {-440.f, 150.f}}, "RESET", [g] { g->ResetButton(); });
    ui.button("SaveSettings", P, {{0.5f, 0.f}, {380.f, 120.f}, {0.f, 150.f}}, "SAVE", [g] { g->SaveSettings(); });
    m.storeOpeners.push_back(&ui.button("StoreButtonSettingPanel", P, {{0.5f, 0.f}, {380.f, 120.f}, {440.f, 150.f}},
                                        "STORE", [g] { g->StoreButtonSettingPanel(); }));
}

}  // namespace rb::scenes
