#include "game/menus/transition.h"
#include "game/profile/game_stats.h"
#include "platform/ui/event_system.h"
#include "scenes/scene_list.h"

namespace rb::scenes {

// The menu scene. Its screens come with the menus; for now it holds what every scene of the
// game holds: the profile component, the canvas and the panel switcher.
void buildMenuScene(Scene& scene, game::GameData&) {
    scene.createObject("GameStats").addComponent<game::GameStats>();
    scene.createObject("EventSystem").addComponent<EventSystem>();
    GameObject& canvas = scene.createObject("Canvas");
    canvas.setTag("UICanvas");
    GameObject& animated = scene.createObject("AnimatedObjects", &canvas.transform());
    scene.createObject("Transition").addComponent<game::Transition>().AnimatedObjects = &animated;
}

}  // namespace rb::scenes
