/*
 * Picks an environment and loads the gameplay scene for it. start resets the chapter to 0, so
 * pressing play without a choice leaves chapter 0 selected. Each enable refreshes the coin text
 * and hides the cars.
 */
#include "game/menus/endless_manager.h"

#include <string>

#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/game_types.h"
#include "game/run/wired.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace rb::game {

EndlessManager::EndlessManager() { bind("NextScene", &EndlessManager::NextScene); }

void EndlessManager::start() {
    instance = this;
    wired(chapterSelection, "chapterSelection").CurrentChapter = 0;
}

void EndlessManager::onEnable() {
    currentCointxt->text = std::to_string(GameStats::CoinCount());
    cars->setActive(false);
}

void EndlessManager::OnEnvSelect(int i) {
    // The same index goes to both selections, so a choice keeps chapter and environment number in
    // step.
    wired(chapterSelection, "chapterSelection").CurrentChapter = i;
    wired(endlessSelection, "endlessSelection").environmentNumber = i;
}

void EndlessManager::PlayBtnClick() {
    // The loading panel is up before the delayed load begins.
    loading->setActive(true);
    Time::setTimeScale(1.f);
    invoke("NextScene", kLoadDelay);
}

void EndlessManager::NextScene() { gameObject().engine().loadSceneAsync(kGameplayScene); }

void EndlessManager::listReferences(ReferenceList& refs) const {
    refs("endlessSelection", endlessSelection)("chapterSelection", chapterSelection)("cars", cars)
        ("loading", loading)("currentCointxt", currentCointxt);
}

}  // namespace rb::game
