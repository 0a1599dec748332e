#include "game/run/pause_on_focus_loss.h"

#include "game/run/game_manager.h"
#include "platform/core/references.h"
#include "platform/input/input.h"

namespace rb::game {

void PauseOnFocusLoss::update() {
    const bool focus = Input::hasFocus();
    const bool lost = hadFocus_ && !focus;
    hadFocus_ = focus;
    if (!lost) return;
    // Only a run being driven: the briefing, a panel or a pause already hold the game.
    GameManager* gm = GameManager::instance.get();
    Button* pause = pauseButton.get();
    if (!gm || !pause || !gm->isGamePlayStart || gm->isGamePause || gm->isGameOver || gm->isGameComplete) return;
    if (!pause->isActiveAndEnabled() || !pause->interactable) return;
    pause->onClick.invoke();
}

void PauseOnFocusLoss::listReferences(ReferenceList& refs) const { refs("pauseButton", pauseButton); }

}  // namespace rb::game
