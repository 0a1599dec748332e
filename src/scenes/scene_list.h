#pragma once
// The game's scenes in build order: 0 the boot scene, 1 "UI", 2 "GamePlay".
#include <vector>

#include "game/profile/game_data.h"
#include "game/profile/game_types.h"
#include "platform/core/engine.h"

namespace rb::scenes {

using game::kBootScene;
using game::kGameplayScene;
using game::kMenuScene;

// The builders keep a reference to `data`, which must outlive the engine's use of them.
std::vector<SceneEntry> buildList(game::GameData& data);

void buildBootScene(Scene& scene, game::GameData& data);
// boot/services.cpp: the remote ad switch, the device check and the launch event.
void buildBootServices(Scene& scene, game::GameData& data);
void buildMenuScene(Scene& scene, game::GameData& data);
void buildGameplayScene(Scene& scene, game::GameData& data);

}  // namespace rb::scenes
