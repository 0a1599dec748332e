/*
 * Turns the menu's endless choices into settings for the next run. start preselects endless play,
 * and each button press then goes through OnModeSelect, which writes the same choice to two
 * places: the shared selection record and the boot object. Both have to agree, so change them
 * together.
 */
#include "game/run/endless_mode_manager.h"

#include <string>

#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "platform/core/transform.h"

namespace rb::game {

namespace {

Gameplay_Missons& selection(Gameplay_Missons* p) {
    if (!p) throw MissingReference("The variable endlessSelection has not been assigned.");
    return *p;
}

}  // namespace

void EndlessModeManager::awake() { instance = this; }

void EndlessModeManager::onEnable() { cars->setActive(false); }

void EndlessModeManager::start() {
    // Two-way is marked, but the traffic direction stays as the last run left it until a
    // sub-mode button is pressed.
    selection(endlessSelection).modeNumber = 1;
    Splash::Instance().gametype = Splash::Gametype::infinite;
    currentCointxt->text = std::to_string(GameStats::CoinCount());
}

void EndlessModeManager::OnModeSelect(int i) {
    // Stored before the switch, so a number outside 0 to 2 still reaches the record while the boot
    // object keeps its settings.
    selection(endlessSelection).modeNumber = i;
    Splash& boot = Splash::Instance();
    switch (i) {
        case 0:
            boot.mode = Splash::Mode::OneWay;
            boot.gametype = Splash::Gametype::infinite;
            break;
        case 1:
            boot.mode = Splash::Mode::TwoWay;
            boot.gametype = Splash::Gametype::infinite;
            break;
        // Free mode also sets one-way traffic, so a two-way choice made earlier does not carry
        // over into it.
        case 2:
            boot.mode = Splash::Mode::OneWay;
            boot.gametype = Splash::Gametype::freeMode;
            break;
        default: break;
    }
}

void EndlessModeManager::ScaleUpIcon(const Handle<GameObject>& icon) {
    icon->transform().setLocalScale(glm::vec3(1.2f));
}

void EndlessModeManager::ScaleDownIcon(const Handle<GameObject>& icon) {
    icon->transform().setLocalScale(glm::vec3(1.f));
}

void EndlessModeManager::listReferences(ReferenceList& refs) const {
    refs("endlessSelection", endlessSelection)
        ("cars", cars)
        ("currentCointxt", currentCointxt);
}

}  // namespace rb::game
