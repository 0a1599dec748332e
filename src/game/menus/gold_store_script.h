#pragma once
// The coin store: coins for rewarded videos, and the refresh of every coin display of the menu
// when the player leaves it.
#include <string>

#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

class GoldStoreScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<GoldStoreScript> Instance;

    Handle<Text> totalCoins;
    Handle<GameObject> rewardedinter_panel;  // the offer shown shortly after the store opens

    static constexpr float kOfferDelay = 1.5f;

    GoldStoreScript();
    void awake() override;
    void onEnable() override;

    void show();
    void RewardedBtnClick();
    void AfterRewardGive();
    void BackBtnClick();
    // Grants 500 coins when the last reward asked for was the store's; `networkName` is unused.
    void GiveEarnedReward(const std::string& networkName);
};

}  // namespace rb::game
