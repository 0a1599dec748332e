/*
 * Builds the prompt that asks whether to leave, and hands both answers to the menu controller,
 * which also receives the panel's pointer.
 */
#include "game/menus/main_menu_script.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

void buildExit(Menu& m) {
    MainMenuScript* g = &m.menu;
    // The empty title makes menuPanel skip its heading, so the question is the panel's only
    // caption.
    GameObject& panel = menuPanel(m, "ExitPanel", "");
    g->ExitPanel = &panel;
    Transform& P = panel.transform();
    m.ui.text("Question", P, {{0.5f, 0.5f}, {1200.f, 140.f}, {0.f, 120.f}}, "LEAVE THE GAME?", 90, kYellow);
    m.ui.button("ExitGameButton", P, {{0.5f, 0.5f}, {360.f, 130.f}, {-230.f, -100.f}}, "YES", [g] { g->ExitGameButton(); });
    // A pad's first press lands on the safe answer.
    m.ui.button("ExitCancelButton", P, {{0.5f, 0.5f}, {360.f, 130.f}, {230.f, -100.f}}, "NO", [g] { g->ExitCancelButton(); })
        .padFirst = true;
}

}  // namespace rb::scenes
