/*
 * Opens the first screen at start if the stored flag is 0, then switches screens by index as
 * ClickNextMove is called. An index beyond the list hides them all.
 */
#include "game/run/tutorial_manager.h"

#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace rb::game {

void TutorialManager::start() {
    if (Prefs::current().getInt("Tutorial", 0) == 0) NextObjectOn.at(0)->setActive(true);
}

void TutorialManager::ClickNextMove(int val) {
    try {
        for (std::size_t i = 0; i < NextObjectOn.size(); ++i)
            NextObjectOn[i]->setActive(static_cast<int>(i) == val);
        Prefs& prefs = Prefs::current();
        // The flag depends on val alone, so asking for 3 stores it even when the list has no
        // screen at that index.
        if (val == 3) prefs.setInt("Tutorial", 1);
        Log::info("chk tutorial btn value" + std::to_string(prefs.getInt("Tutorial", 0)));
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed");
    }
}

void TutorialManager::listReferences(ReferenceList& refs) const {
    refs("NextObjectOn", NextObjectOn);
}

}  // namespace rb::game
