#pragma once
// The level-fail panel's buttons: restart, go home, or skip the failed level for a video.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

struct ChallengeSelection;

class LevelFailScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    // The shown fail panel's controller; the ad controller grants the skip here.
    static inline Handle<LevelFailScript> instance;

    ChallengeSelection* challengeSelection = nullptr;
    Handle<GameObject> loading;       // loading overlay
    Handle<GameObject> rewardBtn;     // the skip-level button
    Handle<GameObject> reward_panel;  // confirmation after the skip video; its button: SkipRewardGotIt

    LevelFailScript();  // binds "ReStartScene" and "Mainmenu"

    void start() override;

    void ReStartCallBack();
    void GotoHomeCallBack();
    void RewardVideoSkiplevelClick();
    // The skip video's reward (request code 2).
    void AfterReward();
    // Confirm button of reward_panel: advance past the failed level and play it.
    void SkipRewardGotIt();

    // Delayed calls by name.
    void ReStartScene();  // loads "GamePlay"
    void Mainmenu();      // loads "UI"
};

}  // namespace rb::game
