#include "scenes/scene_list.h"

namespace rb::scenes {

std::vector<SceneEntry> buildList(game::GameData& data) {
    return {
        {kBootScene, [&data](Scene& s) { buildBootScene(s, data); }},
        {kMenuScene, [&data](Scene& s) { buildMenuScene(s, data); }},
        {kGameplayScene, [&data](Scene& s) { buildGameplayScene(s, data); }},
    };
}

}  // namespace rb::scenes
