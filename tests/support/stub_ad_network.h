#pragma once
// An ad network whose readiness a test sets: it counts the interstitials it shows and, when a
// video is ready, pays it at once (earned, then closed).
#include "platform/adnet/ad_network.h"

namespace rb::test {

class StubAdNetwork final : public AdNetwork {
public:
    bool interstitialReady = true;
    bool rewardedReady = false;
    int interstitials = 0;  // shown

    void setInitListener(AdInitListener) override {}
    void initialize(const std::string&, bool) override {}
    bool isInitialized() const override { return false; }
    void configureBanner(const BannerConfig&) override {}
    void loadBanner(BannerListener) override {}
    bool isInterstitialReady() const override { return interstitialReady; }
    void loadInterstitial(AdLoadListener) override {}
    void showInterstitial(AdShowListener) override { ++interstitials; }
    bool isRewardedReady() const override { return rewardedReady; }
    void loadRewarded(AdLoadListener) override {}
    void showRewarded(AdShowListener l) override {
        if (l.onEarnedReward) l.onEarnedReward();
        if (l.onClosed) l.onClosed();
    }
};

}  // namespace rb::test
