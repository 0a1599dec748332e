#pragma once
// The level-complete panel's buttons: unlock the next level, then start the next run, replay
// the same one or go back to the menu.
#include "platform/core/references.h"
#include "platform/core/component.h"

namespace rb::game {

struct ChallengeSelection;

class MissionCompleteScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    ChallengeSelection* challengeSelection = nullptr;  // the shared challenge choice

    MissionCompleteScript();  // binds "ReStartScene" and "Mainmenu"

    void NextBtnClick();
    void ReStartCallBack();
    void GotoHomeCallBack();

    // Advances the progress after a completed run, once per panel; a failure is logged and stops
    // it where it got.
    void NextLevelUnlock();

    // Delayed calls by name.
    void ReStartScene();  // loads "GamePlay"
    void Mainmenu();      // loads "UI"

private:
    bool unlocked_ = false;  // the panel stays pressable until the next scene is there
};

}  // namespace rb::game
