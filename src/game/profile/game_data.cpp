#include "game/profile/game_data.h"

namespace rb::game {

GameData GameData::load(const std::string& dataDir, const std::string& settingsPath) {
    GameData d;
    d.dataDir = dataDir;
    d.catalogue = loadCatalogue(dataDir + "/catalogue.json");
    d.tuning = loadTuning(dataDir + "/tuning.json");
    d.settings = loadSettings(settingsPath);
    // The boot scene reads the shader list itself; checking it here turns a broken one into the
    // same clear start-up error as the other files, before anything is written.
    loadShaderVariants(dataDir);
    return d;
}

}  // namespace rb::game
