/*
 * Runs one tutorial screen from the moment it is enabled until it hands over to the next. Enabling
 * clears the driving clock, notes the camera counter and picks the wording. Each frame then checks
 * for the end of the run, refreshes the wording and, once driving has begun, tests the lesson
 * before adding to the clock. Both ways forward call ClickNextMove with step + 1.
 */
#include "game/run/tutorial_hint.h"

#include <cmath>

#include "game/profile/game_stats.h"
#include "game/run/game_manager.h"
#include "game/run/tutorial_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace rb::game {

namespace {
constexpr int kTiltScheme = 2;
}

void TutorialHint::onEnable() {
    shown_ = 0.f;
    if (GameManager* gm = GameManager::instance.get()) cameraWhenShown_ = gm->cameraCounter;
    // Saved only while empty: on a later enabling the label may already hold the tilt wording,
    // which would then pass for the buttons' one.
    if (text && !tiltText.empty() && buttonsText_.empty()) buttonsText_ = text->text;
    // Forgetting the last scheme makes the call below write the label afresh.
    scheme_ = -1;
    sayForScheme();
}

void TutorialHint::sayForScheme() {
    if (!text || tiltText.empty()) return;
    const int scheme = GameStats::ControlSelection();
    if (scheme == scheme_) return;
    scheme_ = scheme;
    text->text = scheme == kTiltScheme ? tiltText : buttonsText_;
}

void TutorialHint::update() {
    GameManager& gm = *GameManager::instance;
    if (gm.isGameOver || gm.isGameComplete || gm.isMsgCallOff) {
        gameObject().setActive(false);
        return;
    }
    sayForScheme();
    if (!gm.isGamePlayStart) return;
    if (learned()) {
        manager->ClickNextMove(step + 1);
        return;
    }
    // Told to press NOS while it cannot fire, a newcomer would see the hint time out before the
    // first pickup: its while of driving counts from the moment the button can be pressed.
    if (lesson == Lesson::Nitro && !gm.canFireNitro()) return;
    shown_ += Time::deltaTime();
    if (shown_ >= showFor) manager->ClickNextMove(step + 1);
}

bool TutorialHint::learned() const {
    const GameManager& gm = *GameManager::instance;
    const MyPlayer& player = *MyPlayer::Instance;
    switch (lesson) {
        // Half of full steering, to either side, counts as a lane change.
        case Lesson::ChangeLane: return std::fabs(player.direction) >= 0.5f;
        case Lesson::Brake: return player.isBreakPress || Input::getKey(Key::Down);
        case Lesson::Nitro: return gm.isBoosterActive;
        case Lesson::Camera: return gm.cameraCounter != cameraWhenShown_;
    }
    return false;
}

void TutorialHint::listReferences(ReferenceList& refs) const { refs("manager", manager)("text", text); }

}  // namespace rb::game
