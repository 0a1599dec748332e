/*
 * Pays for the store's rewarded video and spreads the new coin balance over the menu's screens.
 * The button tags the request in MyGlobalValues, GiveEarnedReward() checks that tag, adds the
 * coins and then runs both refreshes. Each refresh reads the balance from GameStats, so coins must
 * be added before it runs.
 */
#include "game/menus/gold_store_script.h"

#include "game/ads/vorpex_ad_controller.h"
#include "game/menus/car_selection.h"
#include "game/menus/challenge_manager.h"
#include "game/menus/endless_manager.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/top_bar_script.h"
#include "game/profile/game_stats.h"
#include "game/profile/my_global_values.h"
#include "game/run/endless_mode_manager.h"
#include "platform/core/log.h"

namespace rb::game {

namespace {
// The member pointer picks the text to fill, so one helper serves screens of unrelated types. A
// live screen must have that text set, as only the screen itself is checked.
template <class T>
void setCoins(const Handle<T>& screen, Handle<Text> T::*text, const std::string& coins) {
    if (T* s = screen.get()) (s->*text)->text = coins;
}
}  // namespace

GoldStoreScript::GoldStoreScript() { bind("show", &GoldStoreScript::show); }

void GoldStoreScript::awake() { Instance = this; }

void GoldStoreScript::onEnable() { invoke("show", kOfferDelay); }

void GoldStoreScript::show() { rewardedinter_panel->setActive(true); }

void GoldStoreScript::RewardedBtnClick() {
    // Set before the video is asked for, because GiveEarnedReward pays only on this exact string.
    MyGlobalValues::rewardType = "500Coins";
    VorpexAdController::Instance->Option = 5;
    VorpexAdController::Instance->ShowRewardAd();
}

void GoldStoreScript::AfterRewardGive() { totalCoins->text = std::to_string(GameStats::CoinCount()); }

// Every coin display of the menu that is alive, in this order; the others are skipped.
void GoldStoreScript::BackBtnClick() {
    const std::string coins = std::to_string(GameStats::CoinCount());
    setCoins(TopBarScript::instance, &TopBarScript::currentCointxt, coins);
    setCoins(CarSelection::Instance, &CarSelection::currentCointxt, coins);
    // A purchase short of coins opens the store over the garage, whose card is still showing.
    if (CarSelection* garage = CarSelection::Instance.get()) garage->showCardCoins();
    setCoins(MainMenuScript::instance, &MainMenuScript::coinsText, coins);
    setCoins(EndlessManager::instance, &EndlessManager::currentCointxt, coins);
    setCoins(EndlessModeManager::instance, &EndlessModeManager::currentCointxt, coins);
    setCoins(ChallengeManager::instance, &ChallengeManager::currentCointxt, coins);
}

void GoldStoreScript::GiveEarnedReward(const std::string&) {
    Log::info("inside 500 fun");
    if (MyGlobalValues::rewardType != "500Coins") return;
    GameStats::addCoins(500);
    AfterRewardGive();
    // Serves as a refresh here: it closes no panel, so the store stays open while the other
    // displays catch up.
    BackBtnClick();
}

void GoldStoreScript::listReferences(ReferenceList& refs) const {
    refs("totalCoins", totalCoins)("rewardedinter_panel", rewardedinter_panel);
}

}  // namespace rb::game
