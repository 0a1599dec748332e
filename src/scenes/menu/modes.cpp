/*
 * Builds the panel where the player picks a way to play: a back button and a row of buttons
 * generated from a local table of texts and MainMenuScript methods. Callbacks hold a raw pointer
 * to the script, which must outlive the buttons.
 */
#include "game/menus/main_menu_script.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

// Three ways to play, side by side.
void buildModes(Menu& m) {
    MainMenuScript* g = &m.menu;
    GameObject& panel = menuPanel(m, "ModePanel", "CHOOSE A MODE");
    g->ModePanel = &panel;
    Transform& P = panel.transform();
    // Back to where the panel was opened from; the home view's car comes back with the home panel.
    backButton(m, P, "ModeBackButton", [g] {
        g->ModeBackButton();
        if (!g->isgarage) g->ShowCarModel();
    });
    struct Mode {
        const char* name;
        const char* title;
        const char* blurb;
        void (MainMenuScript::*open)();
    };
    const Mode modes[] = {
        {"CareerModeButton", "MISSIONS", "Reach the finish line", &MainMenuScript::CareerModeButton},
        {"EndlessModeButton", "ENDLESS", "Drive as far as you can", &MainMenuScript::EndlessModeButton},
        {"ChallangeModeButton", "CHALLENGES", "Distance, near misses, speed", &MainMenuScript::ChallangeModeButton},
    };
    for (int i = 0; i < 3; ++i) {
        // Copied out because the table is local, while the callback runs after this function has
        // returned.
        auto open = modes[i].open;
        // The offsets come to -580, 0 and 580, so buttons 520 wide stand 60 apart. The empty label
        // keeps button() from adding its own text.
        Button& b = m.ui.button(modes[i].name, P, {{0.5f, 0.5f}, {520.f, 440.f}, {-580.f + 580.f * i, -20.f}}, "",
                                [g, open] { (g->*open)(); });
        Transform& B = b.transform();
        m.ui.text("Label", B, {{0.5f, 0.5f}, {480.f, 100.f}, {0.f, 50.f}}, modes[i].title, 64, kYellow);
        m.ui.text("Blurb", B, {{0.5f, 0.5f}, {480.f, 80.f}, {0.f, -60.f}}, modes[i].blurb, 32);
    }
}

}  // namespace rb::scenes
