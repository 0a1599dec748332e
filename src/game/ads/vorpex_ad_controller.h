#pragma once
// The one talker to the ad network. It initialises the network once per process, requests a
// banner, a rewarded video and an interstitial, shows interstitials and rewarded videos on request,
// and grants an earned reward to the screen that asked for it. Screens that offer a reward write
// their request code into `Option` and then call `ShowRewardAd`. It survives every scene load.
#include <functional>
#include <memory>

#include "platform/adnet/ad_network.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rb::game {

struct Settings;

class VorpexAdController : public Component {
public:
    static inline Handle<VorpexAdController> Instance;

    int AdsCounter = 0;  // click counter of the interstitial click placement
    int Option = 0;      // reward request code of the last requester; kept after the reward

    // The network every controller talks to; null means no network (the absent one). Not owned:
    // the app keeps it alive for the whole process.
    static void setNetwork(AdNetwork* network);
    static AdNetwork& network();

    VorpexAdController();

    void awake() override;
    void start() override;
    void update() override;

    void InitSdk();
    void Init();
    Routine InitializeFullScreenAds();
    void LoadBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void LoadRewardAd();
    void ShowRewardAd();
    void OnRewardedVideoComplete();
    void DelayRewarded();
    // An earned reward waits for its grant (kRewardDelay after the video).
    bool rewardPending() const { return rewardPending_; }

    static constexpr float kInitDelay = 0.3f;
    static constexpr float kLoadDelay = 0.2f;
    static constexpr float kRewardDelay = 0.35f;  // real time
    static constexpr BannerConfig kBanner{600, -1, -1, 1, 2};  // 600 wide, top right

private:
    void onInitStateChanged(int code, const std::string& message);
    Routine delayRewardedRealTime();
    void ResumeforRevuve();

    static inline AdNetwork* network_ = nullptr;
    bool rewardPending_ = false;
};

// The network named in the settings: absent, or the desktop test network.
std::unique_ptr<AdNetwork> makeAdNetwork(const Settings& settings);

}  // namespace rb::game
