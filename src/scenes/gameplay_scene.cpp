#include "game/profile/game_stats.h"
#include "scenes/scene_list.h"

namespace rb::scenes {

// The run's scene; the car, road and traffic are laid out by the drive's builders.
void buildGameplayScene(Scene& scene, game::GameData&) {
    scene.createObject("GameStats").addComponent<game::GameStats>();
}

}  // namespace rb::scenes
