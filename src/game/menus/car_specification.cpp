#include "game/menus/car_specification.h"

#include <string>

#include "game/ads/vorpex_ad_controller.h"
#include "game/audio/sounds_manager.h"
#include "game/menus/car_selection.h"
#include "game/menus/main_menu_script.h"
#include "game/profile/game_stats.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace rb::game {

CarSpecification::CarSpecification() { bind("lighton", &CarSpecification::lighton); }

std::string CarSpecification::unlockKey(int car) { return "UnlockCar" + std::to_string(car); }
std::string CarSpecification::counterKey(int car) { return "CarCounter" + std::to_string(car); }
// A missing key reads as 0, so a car never unlocked counts as not owned.
bool CarSpecification::owned(int car) { return Prefs::current().getInt(unlockKey(car), 0) == 1; }

void CarSpecification::onEnable() {
    ImageFilledValue();
    headlights->setActive(false);
    currentCointxt->text = std::to_string(totalCoinRequier);
    if (GameStats::Instance) showtotalcoin->text = std::to_string(GameStats::CoinCount());
    Prefs& p = Prefs::current();
    // Car 0 is always owned: the first card to open makes sure of it.
    if (!p.hasKey(unlockKey(0))) p.setInt(unlockKey(0), 1);
    if (owned(CarID)) {
        showOwned();
    } else {
        playBtnActive->setActive(false);
    }
    // The count is one value for all cars: take this car's own count whenever its card opens, so
    // a video watched for another car never continues this one's.
    car_count = p.getInt(counterKey(CarID), 0);
    showVideoCount();
    // The listener holds a handle and looks the card up on each call, so it does nothing once the
    // handle comes back empty.
    Handle<CarSpecification> self(this);
    rewardSubscription_ = FreeReward.add([self] {
        if (CarSpecification* s = self.get()) s->IncrementADRewardCounter();
    });
    invoke("lighton", kLightsOn);
}

void CarSpecification::onDisable() {
    FreeReward.remove(rewardSubscription_);
    rewardSubscription_ = 0;
}

void CarSpecification::start() { car_count = Prefs::current().getInt(counterKey(CarID), 0); }

void CarSpecification::ImageFilledValue() {
    const std::pair<Handle<Image>*, float> bars[] = {
        {&speedbar, speed_value}, {&handlingbar, handle_value}, {&brakebar, brake_value}, {&accelratebar, accelrate_value}};
    for (auto& [bar, value] : bars) {
        // bar points to a Handle, so the first star gives the handle and the second the image.
        Image& img = **bar;
        img.setFillAmount(0.f);
        img.tweenFill(value, kBarFill).realTime();
    }
}

void CarSpecification::lighton() { headlights->setActive(true); }

void CarSpecification::PurchaseWithCoins() {
    if (purchaseWithCoin) {
        const int coins = GameStats::CoinCount();
        if (coins < totalCoinRequier) {
            playBtnActive->setActive(false);
            MainMenuScript::instance->StorePanel->setActive(true);
            return;
        }
        GameStats::CoinCount(coins - totalCoinRequier);
        GameStats::CurrentCar(CarID);
        // The price line keeps the price; the balance lines take the new balance.
        showtotalcoin->text = std::to_string(GameStats::CoinCount());
    } else if (purchaseWithGems) {
        const int gems = GameStats::GemsCount();
        if (gems < totalCoinRequier) {
            playBtnActive->setActive(false);
            if (CarSelection* garage = CarSelection::Instance.get()) garage->ShownotEnoughGems();
            return;
        }
        GameStats::GemsCount(gems - totalCoinRequier);
        GameStats::CurrentCar(CarID);
    } else {
        return;
    }
    // The card's balance line stands beside a coin: it keeps showing coins, and the garage's own
    // balances show what the purchase left.
    if (CarSelection* garage = CarSelection::Instance.get()) garage->showBalances();
    showOwned();
    Prefs::current().setInt(unlockKey(CarID), 1);
    purchaseSound();
}

void CarSpecification::ClickRewaredvideoForCar() {
    // Option is set first, so it already holds when ShowRewardAd runs.
    VorpexAdController::Instance->Option = 4;
    VorpexAdController::Instance->ShowRewardAd();
}

void CarSpecification::IncrementADRewardCounter() {
    Prefs& p = Prefs::current();
    // The count is stored as it stands, not raised here, and before the test, so partial progress
    // outlasts the card. With total_video 3, counts 1 and 2 are only saved and shown; 3 unlocks
    // the car and sets both the saved and the shared count back to 0.
    p.setInt(counterKey(CarID), car_count);
    // Equality, as the count only ever grows by one between two checks.
    if (car_count == total_video) {
        CarPurchaseWithVideoAd();
        CarSelection::Instance->reward_panel->setActive(true);
        p.setInt(counterKey(CarID), 0);
        car_count = 0;
    }
    showVideoCount();
}

std::string CarSpecification::videoLabel(int watched, int total) {
    // Only the label without progress has a singular: a total of 1 gives "FREE: 1 VIDEO".
    if (watched <= 0) return "FREE: " + std::to_string(total) + (total == 1 ? " VIDEO" : " VIDEOS");
    return "FREE: " + std::to_string(watched) + "/" + std::to_string(total) + " VIDEOS";
}

void CarSpecification::showVideoCount() {
    // Without it a player who watched three of eight saw the same offer as before the first.
    videoText->text = videoLabel(car_count, total_video);
}

void CarSpecification::CarPurchaseWithVideoAd() {
    Log::info("car id value purcahse fun = " + std::to_string(CarID));
    GameStats::CurrentCar(CarID);
    // Nothing is spent, so the card's coin line stays the coin balance.
    showtotalcoin->text = std::to_string(GameStats::CoinCount());
    showOwned();
    Prefs::current().setInt(unlockKey(CarID), 1);
    purchaseSound();
}

void CarSpecification::PlayBtnClick() {
    // Car 0 is accepted even without its unlock key.
    if (owned(CarID) || CarID == 0) GameStats::CurrentCar(CarID);
}

void CarSpecification::BackBtnClick() {
    // Going back from a car that is not owned keeps the current car unchanged.
    if (owned(CarID)) GameStats::CurrentCar(CarID);
}

void CarSpecification::showOwned() {
    playBtnActive->setActive(true);
    coinbtnActive->setActive(false);
    rewardVideoBtn->setActive(false);
}

void CarSpecification::purchaseSound() {
    if (SoundsManager* sm = soundmanger.get()) sm->audioSource->playOneShot(sm->carPurchaseSound);
}

void CarSpecification::listReferences(ReferenceList& refs) const {
    refs("speedbar", speedbar)("handlingbar", handlingbar)("brakebar", brakebar)("accelratebar", accelratebar)
        ("currentCointxt", currentCointxt)("showtotalcoin", showtotalcoin)("playBtnActive", playBtnActive)
        ("coinbtnActive", coinbtnActive)("rewardVideoBtn", rewardVideoBtn)("videoText", videoText)("headlights", headlights);
}

}  // namespace rb::game
