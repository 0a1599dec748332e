#pragma once
// A desktop stand-in for the phone's ad network. Loads take a fixed delay of real time and then
// fill, come back empty or fail, as configured; a shown ad is a full-screen test ad with a
// countdown of the video length. Headless it completes by itself; in a window the app draws it
// (`shownAd`) and forwards the close button (`pressClose`). Every event is queued and delivered
// from `pump`, on the main loop.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/adnet/ad_network.h"

namespace rb {

struct TestAdNetworkConfig {
    enum class Failure { None, Load, Show };  // which step fails on purpose
    bool fill = true;                         // false: loads come back without an ad
    double loadDelaySeconds = 1;
    double videoLengthSeconds = 5;
    Failure failure = Failure::None;
    // Headless the ad closes itself when the countdown ends; in a window it waits for pressClose.
    bool closeByItself = true;
    // Once an interstitial or a rewarded video is shown, the next of its kind loads by itself (no
    // listener hears of it), as the phone's networks do; else only the game's next request loads one.
    bool reloadAfterShow = false;
};

class TestAdNetwork final : public AdNetwork {
public:
    // Error codes reported to load and show listeners.
    static constexpr int kNoFill = 3;
    static constexpr int kLoadFailed = 2;
    static constexpr int kShowFailed = 5;
    static constexpr int kNotReady = 6;

    enum class Kind { Banner, Interstitial, Rewarded };

    explicit TestAdNetwork(TestAdNetworkConfig config = {}) : config_(config) {}

    void setInitListener(AdInitListener listener) override;
    void initialize(const std::string& environment, bool debug) override;
    bool isInitialized() const override { return initialized_; }

    void configureBanner(const BannerConfig& config) override;
    void loadBanner(BannerListener listener) override;

    bool isInterstitialReady() const override { return interstitialReady_; }
    void loadInterstitial(AdLoadListener listener) override;
    void showInterstitial(AdShowListener listener) override;

    bool isRewardedReady() const override { return rewardedReady_; }
    void loadRewarded(AdLoadListener listener) override;
    void showRewarded(AdShowListener listener) override;

    void pump() override;

    // The full-screen ad on screen, if any.
    struct ShownAd {
        Kind kind;
        double remainingSeconds;  // of the countdown; 0 once it may be closed
    };
    std::optional<ShownAd> shownAd() const;
    // The close button. Before the countdown ends a rewarded video closes without its reward.
    void pressClose();

    const std::optional<BannerConfig>& bannerConfig() const { return bannerConfig_; }
    bool bannerShown() const { return bannerShown_; }
    const std::string& environment() const { return environment_; }
    bool debug() const { return debug_; }
    const TestAdNetworkConfig& config() const { return config_; }
    // Where someone can press the close button (a window), the ad waits for it.
    void setCloseByItself(bool closes) { config_.closeByItself = closes; }

private:
    struct Timer {
        double due;  // real time
        std::uint64_t seq;
        std::function<void()> fire;  // runs inside pump; queues events
    };
    struct Showing {
        Kind kind;
        AdShowListener listener;
        double ends;  // real time
        bool rewarded = false;  // the countdown ran out
    };

    static double now();
    void queue(std::function<void()> event);
    void after(double delay, std::function<void()> fire);
    // Completes a load after the delay: fills, comes back empty or fails.
    void scheduleLoad(Kind kind, std::function<void()> onLoaded,
                      std::function<void(int, const std::string&)> onLoadFailed);
    void beginShow(Kind kind, AdShowListener listener);
    void closeShown();

    TestAdNetworkConfig config_;
    AdInitListener initListener_;
    bool initialized_ = false;
    std::string environment_;
    bool debug_ = false;
    std::optional<BannerConfig> bannerConfig_;
    bool bannerShown_ = false;
    bool interstitialReady_ = false;
    bool rewardedReady_ = false;
    bool interstitialLoading_ = false;
    bool rewardedLoading_ = false;
    bool bannerLoading_ = false;
    std::optional<Showing> showing_;
    std::vector<Timer> timers_;
    std::uint64_t timerSeq_ = 0;
    std::vector<std::function<void()>> events_;
};

}  // namespace rb
