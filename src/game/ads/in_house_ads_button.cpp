/*
 * Enabling shows entry 0 and starts a loop that waits, advances the index and shows the next
 * entry; disabling stops that loop, so the next enabling starts afresh with one. The press handler
 * reads the same index, so it opens the link of the entry on show.
 */
#include "game/ads/in_house_ads_button.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/references.h"
#include "platform/services/link.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rb::game {

void InHouseAdsButton::start() {
    adsButton = gameObject().getComponent<Button>();
    // The handler holds a handle, not a bare pointer, so a press after this component is gone does
    // nothing.
    Handle<InHouseAdsButton> self(this);
    adsButton->onClick.add([self] {
        if (auto* b = self.get()) b->ButtonURL();
    });
    Log::info("inside Start function");
}

void InHouseAdsButton::onEnable() {
    currentIndex_ = 0;
    show(0);  // an empty list stops here, before anything is scheduled
    startRoutine(rotation());
    Log::info("inside enable function");
}

void InHouseAdsButton::onDisable() { stopAllRoutines(); }

Routine InHouseAdsButton::rotation() {
    for (;;) {
        co_await realSeconds(kShowSeconds);
        Log::info(" inside coroutine ");
        // With three entries the index runs 0, 1, 2, 0; a single entry is simply shown again.
        if (++currentIndex_ >= static_cast<int>(gamesData.size())) currentIndex_ = 0;
        show(currentIndex_);
    }
}

void InHouseAdsButton::show(int index) {
    // at() throws on an empty list, which is what ends onEnable() early.
    const GamesData& entry = gamesData.at(static_cast<std::size_t>(index));
    GameName->text = entry.adName;
    nonAnimatingImage->sprite = entry.adImage;
}

void InHouseAdsButton::listReferences(ReferenceList& refs) const {
    refs("gamesData", !gamesData.empty())("nonAnimatingImage", nonAnimatingImage)("GameName", GameName);
}

void InHouseAdsButton::ButtonURL() { openLink(gamesData.at(static_cast<std::size_t>(currentIndex_)).adlink); }

}  // namespace rb::game
