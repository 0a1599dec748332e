#pragma once
// Prices a finished run in coins and pays them into the profile as soon as the result panel
// opens; shows the breakdown with a count-up and offers to double the payout for a video.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

class GameRewardStats : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    // The component of the result panel shown last; the ad controller pays the doubling here.
    static inline Handle<GameRewardStats> instance;

    // The six lines of the breakdown.
    Handle<Text> lvlReward;
    Handle<Text> Distance;
    Handle<Text> NearMiss;
    Handle<Text> hitreward;
    Handle<Text> Timer;
    Handle<Text> totalCoins;

    float levelAward = 0.f;
    float distanceReward = 0.f;
    float nearmissReward = 0.f;
    float carHitReward = 0.f;
    float timereward = 0.f;
    float totalcoin = 0.f;
    float doublereward = 0.f;

    Handle<GameObject> DoubleRewardBtn;
    Handle<GameObject> reward_panel;  // shown by the ad controller after a doubling

    GameRewardStats();

    // Prices and pays the run.
    void start() override;

    // Count-up of the six lines over 2 s of real time.
    void AnimationText();
    // Double-reward button: asks for the doubling video.
    void DoubleRewardBtnClick();
    // The doubling video's reward: pays the second half and hides the button.
    void Double_Reward_fun();

private:
    bool doubled_ = false;
};

}  // namespace rb::game
