#pragma once
// Everything read from data/ at start: the catalogue records the scenes hand to their components,
// the tuning and the settings. Loaded once, before the first scene, and kept for the process.
#include <string>

#include "game/profile/catalogue.h"
#include "game/profile/settings.h"
#include "game/profile/tuning.h"

namespace rb::game {

struct GameData {
    std::string dataDir;
    Catalogue catalogue;
    Tuning tuning;
    Settings settings;

    // Reads and validates all three files and the shader variant list; throws rb::DataError
    // naming the first fault.
    static GameData load(const std::string& dataDir, const std::string& settingsPath);
};

}  // namespace rb::game
