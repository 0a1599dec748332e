#include "game/run/pause_on_leave.h"

#include "game/run/game_manager.h"
#include "platform/core/references.h"
#include "platform/input/input.h"

namespace rb::game {

void PauseOnLeave::update() {
    // Not only the moment the player goes: a run that comes to be driven while they are away
    // (one started under an ad that a RETRY brought up, a revive's countdown ending under its
    // video) pauses too, once per absence, so a resume they make meanwhile holds.
    const bool focus = Input::hasFocus();
    if (focus) pausedWhileAway_ = false;
    GameManager* gm = GameManager::instance.get();
    if (!focus && gm && gm->isGamePause) pausedWhileAway_ = true;
    const bool away = !focus && !pausedWhileAway_;
    // A pad unplugged mid-run lets go of whatever it held: its player has lost the controls.
    const int pads = Input::gamepadCount();
    const bool padLost = pads < padsSeen_;
    padsSeen_ = pads;
    if (!away && !padLost && !Input::getKeyDown(Key::Escape)) return;
    // Only a run being driven: the briefing, a panel or a pause already hold the game, and so
    // does the first pause's wait for its panel (a second press there would open it twice). The
    // revive offer holds it too, though driving is still on: a pause under it would stay up over
    // the revived run.
    Button* pause = pauseButton.get();
    if (!gm || !pause || !gm->isGamePlayStart || gm->isGamePause || gm->isGameOver || gm->isGameComplete) return;
    if (gm->AdLoadingPanel && gm->AdLoadingPanel->activeInHierarchy()) return;
    if (gm->ReviveReward_Panel && gm->ReviveReward_Panel->activeInHierarchy()) return;
    if (!pause->isActiveAndEnabled() || !pause->interactable) return;
    pause->onClick.invoke();
    if (!focus) pausedWhileAway_ = true;
}

void PauseOnLeave::listReferences(ReferenceList& refs) const { refs("pauseButton", pauseButton); }

}  // namespace rb::game
