#include "game/profile/game_data.h"

namespace rb::game {

GameData GameData::load(const std::string& dataDir, const std::string& settingsPath) {
    GameData d;
    d.dataDir = dataDir;
    d.catalogue = loadCatalogue(dataDir + "/catalogue.json");
    d.tuning = loadTuning(dataDir + "/tuning.json");
    d.settings = loadSettings(settingsPath);
    return d;
}

}  // namespace rb::game
