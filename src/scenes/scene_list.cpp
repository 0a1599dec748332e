/*
 * Pairs each scene name with a builder closure that captures the game data by reference and runs
 * only when called.
 */
#include "scenes/scene_list.h"

namespace rb::scenes {

std::vector<SceneEntry> buildList(game::GameData& data) {
    return {
        {std::string(kBootScene), [&data](Scene& s) { buildBootScene(s, data); }},
        {std::string(kMenuScene), [&data](Scene& s) { buildMenuScene(s, data); }},
        {std::string(kGameplayScene), [&data](Scene& s) { buildGameplayScene(s, data); }},
    };
}

}  // namespace rb::scenes
