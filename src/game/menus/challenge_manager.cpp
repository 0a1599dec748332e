/*
 * Stores the chosen course and starts the challenge run. OnChallengeSelect records the index and
 * marks its button; PlayBtnClick then sets the game type and brings up the loading panel, and the
 * delayed NextScene loads the gameplay scene asynchronously.
 */
#include "game/menus/challenge_manager.h"

#include <string>

#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/game_types.h"
#include "game/profile/splash.h"
#include "game/run/wired.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace rb::game {

namespace {
const glm::vec4 kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};
}

ChallengeManager::ChallengeManager() { bind("NextScene", &ChallengeManager::NextScene); }

void ChallengeManager::awake() { instance = this; }

void ChallengeManager::start() { currentCointxt->text = std::to_string(GameStats::CoinCount()); }

void ChallengeManager::OnChallengeSelect(int i) {
    wired(challengeSelection, "challengeSelection").CurrentChallenge = i;
    // Old marks are cleared first, so just one course stays highlighted. The index must fit both
    // lists, or at() throws after CurrentChallenge has already changed.
    for (const Handle<Image>& b : buttons) b->color = glm::vec4(1.f);
    for (const Handle<GameObject>& h : highlighter) h->setActive(false);
    const auto k = static_cast<std::size_t>(i);
    buttons.at(k)->color = kYellow;
    highlighter.at(k)->setActive(true);
}

void ChallengeManager::PlayBtnClick() {
    Splash::Instance().gametype = Gametype::Challenge;
    loading->setActive(true);
    // Normal speed is restored whatever time scale was in force.
    Time::setTimeScale(1.f);
    invoke("NextScene", kLoadDelay);
}

void ChallengeManager::NextScene() { gameObject().engine().loadSceneAsync(kGameplayScene); }

void ChallengeManager::listReferences(ReferenceList& refs) const {
    refs("challengeSelection", challengeSelection)("loading", loading)("buttons", buttons)
        ("highlighter", highlighter)("currentCointxt", currentCointxt);
}

}  // namespace rb::game
