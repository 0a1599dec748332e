/*
 * Builds the settings panel by taking the shared widgets from buildSettingsWidgets and wiring them
 * to MainMenuScript. The script receives the widget pointers before any listener is attached, and
 * every callback goes back to it through a raw pointer.
 */
#include "game/menus/main_menu_script.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/settings_panel.h"

namespace rb::scenes {

using namespace rb::game;

// Four volumes on the left, the three control schemes on the right, save and reset below.
void buildSettings(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript* g = &m.menu;
    GameObject& panel = menuPanel(m, "SettingPanel", "SETTINGS");
    g->SettingPanel = &panel;
    Transform& P = panel.transform();
    ui.button("SettingCloseButton", P, {{0.f, 1.f}, {200.f, 100.f}, {130.f, -80.f}}, "CLOSE",
              [g] { g->SettingCloseButton(); });

    const SettingsWidgets w = buildSettingsWidgets(ui, P);
    g->Music = w.music;
    g->SFX = w.sfx;
    g->Nos = w.nos;
    g->Pickups = w.pickups;
    // The listeners drop the slider's new value and call methods that take no argument.
    w.music->onValueChanged.add([g](float) { g->SetMusic(); });
    w.sfx->onValueChanged.add([g](float) { g->SetSFX(); });
    w.nos->onValueChanged.add([g](float) { g->NosControl(); });
    w.pickups->onValueChanged.add([g](float) { g->PickUpControl(); });
    // Capturing i by value gives each button its own index. Frames are pushed in the same order,
    // so frame and ControlSet index correspond as long as ControlButtons starts empty.
    for (int i = 0; i < 3; ++i) {
        w.schemeButtons[static_cast<std::size_t>(i)]->onClick.add([g, i] { g->ControlSet(i); });
        g->ControlButtons.push_back(w.schemes[static_cast<std::size_t>(i)]);
    }

    ui.button("ResetButton", P, {{0.5f, 0.f}, {380.f, 120.f}, {-440.f, 150.f}}, "RESET", [g] { g->ResetButton(); });
    ui.button("SaveSettings", P, {{0.5f, 0.f}, {380.f, 120.f}, {0.f, 150.f}}, "SAVE", [g] { g->SaveSettings(); })
        .gameObject().getComponent<Image>()->color = kMenuGo;
    ui.button("StoreButtonSettingPanel", P, {{0.5f, 0.f}, {380.f, 120.f}, {440.f, 150.f}}, "STORE",
              [g] { g->StoreButtonSettingPanel(); });
}

}  // namespace rb::scenes
