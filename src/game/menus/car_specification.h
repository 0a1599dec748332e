#pragma once
// One car's card in the garage: the four stat bars, the price, the player's balance, and the
// buttons to buy the car, to count a rewarded video towards it, or to take it into play. Each
// enabled card listens to `FreeReward`, which the ad controller raises for an earned car video.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/listeners.h"
#include "platform/ui/text.h"

namespace rb::game {

class SoundsManager;

class CarSpecification : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    // Earned car videos, one count for all cars; the ad controller adds to it.
    static inline int car_count = 0;
    static inline Listeners<> FreeReward;

    int CarID = 0;
    int totalCoinRequier = 0;  // the price, in gems when purchaseWithGems
    int total_video = 1;       // earned videos that unlock the car
    bool purchaseWithCoin = false;
    bool purchaseWithGems = false;
    float speed_value = 0.f;  // the four bars, 0 to 1
    float handle_value = 0.f;
    float brake_value = 0.f;
    float accelrate_value = 0.f;
    Handle<Image> speedbar;
    Handle<Image> handlingbar;
    Handle<Image> brakebar;
    Handle<Image> accelratebar;
    Handle<Text> currentCointxt;  // the price; after a coin purchase the new balance
    Handle<Text> showtotalcoin;   // the player's balance
    Handle<GameObject> playBtnActive;
    Handle<GameObject> coinbtnActive;
    Handle<GameObject> rewardVideoBtn;
    Handle<Text> videoText;  // the video button's label, which counts the videos watched
    Handle<GameObject> headlights;
    Handle<SoundsManager> soundmanger;  // may be empty

    static constexpr float kBarFill = 0.15f;   // real time
    static constexpr float kLightsOn = 0.55f;

    CarSpecification();

    void onEnable() override;
    void onDisable() override;
    void start() override;

    void ImageFilledValue();
    void lighton();
    void PurchaseWithCoins();
    void ClickRewaredvideoForCar();
    void IncrementADRewardCounter();
    void CarPurchaseWithVideoAd();
    void PlayBtnClick();
    void BackBtnClick();

    // "UnlockCar" followed by the car index.
    static std::string unlockKey(int car);
    static std::string counterKey(int car);
    static bool owned(int car);
    // The video button's words: "FREE: 8 VIDEOS", and "FREE: 3/8 VIDEOS" once some are watched.
    static std::string videoLabel(int watched, int total);

private:
    void showOwned();
    void showVideoCount();
    void purchaseSound();

    Listeners<>::Id rewardSubscription_ = 0;
};

}  // namespace rb::game
