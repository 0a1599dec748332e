/*
 * Builds the two screens that lead into an endless run, each with its own manager component, and
 * both managers are given the same endlessSelection and cars. The first offers three fixed
 * sub-modes and a continue button; the second makes one card for each chapter in the catalogue.
 * Sub-mode presses go to the menu script alone, while an environment press reaches the
 * EndlessManager first.
 */
#include <string>

#include "game/menus/endless_manager.h"
#include "game/menus/main_menu_script.h"
#include "game/run/endless_mode_manager.h"
#include "platform/ui/shine.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_kit.h"

namespace rb::scenes {

using namespace rb::game;

// The endless sub-mode (one way, two way, free ride), then the environment, whose press starts
// the run.
void buildEndless(Menu& m) {
    UiBuilder& ui = m.ui;
    MainMenuScript* g = &m.menu;
    Catalogue& cat = m.data.catalogue;

    GameObject& track = menuPanel(m, "EndlessTrackPanel", "ENDLESS");
    g->EndlessTrackPanel = &track;
    Transform& T = track.transform();
    backButton(m, T, "EndlessBackButton", [g] { g->EndlessBackButton(); });
    auto& modes = track.addComponent<EndlessModeManager>();
    modes.endlessSelection = &cat.endlessSelection;
    // The cars are taken from m as they stand at this moment, here and for the second screen, so
    // m.menuCars has to be filled before this function is called.
    modes.cars = m.menuCars;
    modes.currentCointxt = &balance(m, T, "currentCointxt", {{1.f, 1.f}, {340.f, 90.f}, {-200.f, -80.f}}, false);
    const char* titles[] = {"ONE WAY", "TWO WAY", "FREE RIDE"};
    const char* blurbs[] = {"All traffic drives your way", "Oncoming traffic on one side", "No hearts, nothing ends it"};
    for (int i = 0; i < 3; ++i) {
        // Three buttons 520 wide at x = -580, 0 and 580, which leaves 60 units between neighbours.
        // The callback copies i, so each button reports its own sub-mode.
        Button& b = ui.button("OnModeSelect_" + std::to_string(i), T, {{0.5f, 0.5f}, {520.f, 400.f}, {-580.f + 580.f * i, 20.f}},
                              "", [g, i] { g->OnModeSelect(i); });
        Transform& B = b.transform();
        // First child: the mark of the chosen sub-mode.
        GameObject& mark = ui.image("Selected", B, {{1.f, 1.f}, {80.f, 80.f}, {-50.f, -50.f}}, "check", kYellow).gameObject();
        // Hidden at first, so no sub-mode looks chosen until the mark is switched on. It has to
        // stay the button's first child, so add new children after it.
        mark.setActive(false);
        ui.text("Label", B, {{0.5f, 0.5f}, {480.f, 90.f}, {0.f, 40.f}}, titles[i], 60, kYellow);
        ui.text("Blurb", B, {{0.5f, 0.5f}, {480.f, 70.f}, {0.f, -60.f}}, blurbs[i], 30);
        b.gameObject().addComponent<Shine>().setEnabled(false);
        // Pushed in loop order, so the position in the list equals the index passed to
        // OnModeSelect.
        g->Endless_Button.push_back(&b.gameObject());
    }
    Button& go = ui.button("EndlessContinueButton", T, {{0.5f, 0.f}, {460.f, 140.f}, {0.f, 130.f}}, "CONTINUE",
                           [g] { g->EndlessContinueButton(); });
    // The label is a child that ui.button made, so it is reached through the button. The result is
    // used unchecked, which relies on that Text being there.
    go.gameObject().getComponentInChildren<Text>(true)->fontSize = 52;
    go.gameObject().getComponent<Image>()->color = kMenuGo;

    GameObject& env = menuPanel(m, "EnvironmentSelectionPanel", "ENVIRONMENT");
    g->EnvironmentSelectionPanel = &env;
    Transform& E = env.transform();
    backButton(m, E, "EndlessEnvBackButton", [g] { g->EndlessEnvBackButton(); });
    auto& places = env.addComponent<EndlessManager>();
    places.endlessSelection = &cat.endlessSelection;
    places.chapterSelection = &cat.chapterSelection;
    places.cars = m.menuCars;
    places.currentCointxt = &balance(m, E, "currentCointxt", {{1.f, 1.f}, {340.f, 90.f}, {-200.f, -80.f}}, false);
    m.endlessManager = &places;
    EndlessManager* em = &places;
    for (std::size_t i = 0; i < cat.chapters.size(); ++i) {
        const ChapterRecord& ch = cat.chapters[i];
        const int index = static_cast<int>(i);
        // Cards are 400 wide and 440 apart, starting at -660: four chapters sit at -660, -220, 220
        // and 660, centred on the panel. Any other number needs a new starting offset.
        Button& b = ui.button("OnEnvSelect_" + std::to_string(i), E,
                              {{0.5f, 0.5f}, {400.f, 460.f}, {-660.f + 440.f * static_cast<float>(i), -20.f}}, "",
                              [g, em, index] {
                                  // The manager takes the chosen environment before the menu
                                  // script goes on to the run, so keep these two calls in this
                                  // order.
                                  em->OnEnvSelect(index);
                                  g->OnEnvSelect(index);
                              });
        Transform& B = b.transform();
        // The chapter's sky over its ground, as the road will look.
        ui.image("Sky", B, {{0.5f, 1.f}, {360.f, 260.f}, {0.f, -150.f}}, "card", rgba(ch.sky));
        // The sky is 260 high around 150 below the card's top and so ends at 280; the ground is 90
        // high around 325 and starts at 280. They meet without a gap, so resizing one means moving
        // the other.
        ui.image("Ground", B, {{0.5f, 1.f}, {360.f, 90.f}, {0.f, -325.f}}, "card", rgba(ch.ground));
        ui.text("Label", B, {{0.5f, 0.f}, {360.f, 76.f}, {0.f, 45.f}}, ch.name, 48, kYellow);
        b.gameObject().addComponent<Shine>().setEnabled(false);
        // One entry per chapter in catalogue order, matching the index sent by the press.
        g->Env_Buttons.push_back(&b.gameObject());
    }
}

}  // namespace rb::scenes
