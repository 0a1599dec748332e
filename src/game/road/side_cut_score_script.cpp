/*
 * onEnable() writes the text and rearms the flag; update() then adds the step at most once per
 * showing, so the text keeps the total from before the raise.
 */
#include "game/road/side_cut_score_script.h"

#include <algorithm>
#include <string>

#include "game/run/game_manager.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace rb::game {

void SideCutScoreScript::onEnable() {
    sideWayScoreTxt->text = std::to_string(GameManager::sideWayscore) + "+";
    timer = GameManager::instance->timer;
    isFirstTime = false;
}

void SideCutScoreScript::update() {
    if (timer > 0.f) timer -= Time::deltaTime();
    // A timer that runs out on the first update returns here, so that showing adds nothing.
    if (timer < 0.f) {
        timer = 0.f;
        return;
    }
    timer = std::min(timer, lifeTime);
    if (timer > 0.f && !isFirstTime) {
        GameManager::sideWayscore += kStep;
        isFirstTime = true;
    }
}

void SideCutScoreScript::listReferences(ReferenceList& refs) const {
    refs("sideWayScoreTxt", sideWayScoreTxt);
}

}  // namespace rb::game
