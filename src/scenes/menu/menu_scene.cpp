#include "art/art.h"
#include "game/menus/transition.h"
#include "game/profile/game_stats.h"
#include "game/run/endless_mode_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/store/prefs.h"
#include "platform/ui/event_system.h"
#include "scenes/scene_list.h"
#include "scenes/ui_builder.h"

namespace rb::scenes {

// The menu scene. Its screens come with the menus; for now it holds the profile component, the
// canvas with the panel switcher and the endless sub-mode screen that runs return to.
void buildMenuScene(Scene& scene, game::GameData& data) {
    scene.createObject("GameStats").addComponent<game::GameStats>();
    scene.createObject("EventSystem").addComponent<EventSystem>();
    // The menu's own tune at the stored music level; it ends with the scene, where the run's
    // music takes over.
    auto& music = scene.createObject("BGMusic").addComponent<AudioSource>();
    music.setClip(art::clip("menu_music"));
    music.setLoop(true);
    music.setVolume(Prefs::current().getFloat("Music", 0.65f));
    UiBuilder ui(scene);
    GameObject& canvas = ui.canvas("Canvas");
    Transform& C = canvas.transform();
    GameObject& animated = ui.fill("AnimatedObjects", C);
    auto& transition = scene.createObject("Transition").addComponent<game::Transition>();
    transition.AnimatedObjects = &animated;

    GameObject& cars = scene.createObject("MenuCars");
    GameObject& endless = ui.panel("EndlessSelection", C, false, {0.05f, 0.08f, 0.15f, 0.95f});
    auto& manager = endless.addComponent<game::EndlessModeManager>();
    manager.endlessSelection = &data.catalogue.endlessSelection;
    manager.cars = &cars;
    Transform& E = endless.transform();
    ui.text("Title", E, {{0.5f, 1.f}, {1200.f, 140.f}, {0.f, -160.f}}, "ENDLESS", 90, {1.f, 0.92156863f, 0.015686275f, 1.f});
    manager.currentCointxt = &ui.text("currentCointxt", E, {{1.f, 1.f}, {360.f, 80.f}, {-220.f, -80.f}}, "0", 48);
    const char* labels[] = {"ONE WAY", "TWO WAY", "FREE RIDE"};
    game::EndlessModeManager* m = &manager;
    for (int i = 0; i < 3; ++i) {
        ui.button(i == 0 ? "OnModeSelect" : "OnModeSelect_" + std::to_string(i), E,
                  {{0.5f, 0.5f}, {420.f, 300.f}, {-480.f + 480.f * i, 0.f}}, labels[i], [m, i] { m->OnModeSelect(i); });
    }
    game::Transition* t = &transition;
    GameObject* endlessPanel = &endless;
    ui.button("ClosePanel", E, {{0.f, 1.f}, {200.f, 120.f}, {140.f, -100.f}}, "BACK", [t, endlessPanel] { t->ClosePanel(*endlessPanel); });
    ui.button("ChangePanel", C, {{0.5f, 0.f}, {420.f, 140.f}, {0.f, 200.f}}, "ENDLESS", [t, endlessPanel] { t->ChangePanel(*endlessPanel); });
}

}  // namespace rb::scenes
