#pragma once
// What the scene builders use to put ads, cross-promotion and analytics into their screens: the
// promoted games from the settings, a promotion button and slider laid out on a panel, relays
// that send analytics events when an object opens or closes, and the call that tells the remote
// ad switch an interstitial point was reached.
#include <functional>
#include <string>
#include <vector>

#include "game/ads/on_event.h"
#include "game/ads/promotion.h"
#include "game/profile/game_data.h"
#include "scenes/ui_builder.h"

namespace rb::game {
class InHouseAdsButton;
class InhouseAdSlider;
namespace KorrinPkg {
class AnalyticsManager;
}
}  // namespace rb::game

namespace rb::scenes {

std::vector<game::PromotionEntry> promotedGames(const game::GameData& data);

// Asks the remote switch, found when the call is made (it lives in the boot scene).
std::function<void()> adShownCall();

// The one button named `name` anywhere under `root`; none, or more than one, is a build error.
Button& buttonUnder(GameObject& root, const std::string& name);

// A relay on `obj` (made if missing): the returned lists are raised when it opens and closes.
game::KorrinGameSet::OnEvent& relay(GameObject& obj);
// `obj` sends "1-<name>" each time it opens.
void trackOpening(GameObject& obj, game::KorrinPkg::AnalyticsManager& am, const std::string& name);
// Each click of `button` sends "1-<name>".
void trackClicks(Button& button, game::KorrinPkg::AnalyticsManager& am, const std::string& name);

game::InHouseAdsButton& promotionButton(UiBuilder& ui, Transform& parent, const Place& at, const game::GameData& data);
game::InhouseAdSlider& promotionSlider(UiBuilder& ui, Transform& parent, const Place& at, const game::GameData& data);

}  // namespace rb::scenes
