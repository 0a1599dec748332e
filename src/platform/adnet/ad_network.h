#pragma once
// The ad network as the game sees it: initialise with a listener, configure and load a banner,
// load, query and show interstitials and rewarded videos. Every outcome comes back through a
// listener, always from the main loop (`pump`), never from inside the call that asked for it.
#include <functional>
#include <string>

namespace rb {

// State codes of the initialisation listener.
inline constexpr int kAdInitSucceeded = 200;
inline constexpr int kAdInitInProgress = 100;
inline constexpr int kAdInitNotCalled = -1;
inline constexpr int kAdInitFailed = 400;

struct AdInitListener {
    std::function<void(int state, const std::string& message)> onStateChange;
};

// -1 means the network's default. Vertical position 0 is the bottom edge, 1 the top; horizontal
// position 0 is centred, 1 the left edge, 2 the right edge.
struct BannerConfig {
    int width = -1;
    int height = -1;
    int leftMargin = -1;
    int verticalPosition = 0;
    int horizontalPosition = 0;
    friend bool operator==(const BannerConfig&, const BannerConfig&) = default;
};

struct BannerListener {
    std::function<void()> onLoaded;
    std::function<void(int code, const std::string& message)> onLoadFailed;
    std::function<void()> onOpened;
    std::function<void()> onClosed;
    std::function<void()> onImpression;
};

struct AdLoadListener {
    std::function<void()> onLoaded;
    std::function<void(int code, const std::string& message)> onLoadFailed;
};

// onEarnedReward is only ever raised for rewarded videos.
struct AdShowListener {
    std::function<void()> onShown;
    std::function<void()> onClicked;
    std::function<void()> onImpression;
    std::function<void()> onClosed;
    std::function<void(int code, const std::string& message)> onShowFailed;
    std::function<void()> onEarnedReward;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void setInitListener(AdInitListener listener) = 0;
    virtual void initialize(const std::string& environment, bool debug) = 0;
    virtual bool isInitialized() const = 0;

    virtual void configureBanner(const BannerConfig& config) = 0;
    virtual void loadBanner(BannerListener listener) = 0;

    virtual bool isInterstitialReady() const = 0;
    virtual void loadInterstitial(AdLoadListener listener) = 0;
    virtual void showInterstitial(AdShowListener listener) = 0;

    virtual bool isRewardedReady() const = 0;
    virtual void loadRewarded(AdLoadListener listener) = 0;
    virtual void showRewarded(AdShowListener listener) = 0;

    // Advances the network's own timers and delivers its queued events; called once per frame
    // from the main loop.
    virtual void pump() {}
};

// No ad network on this platform: nothing is ever ready and nothing is ever reported.
class AbsentAdNetwork final : public AdNetwork {
public:
    void setInitListener(AdInitListener) override {}
    void initialize(const std::string&, bool) override {}
    bool isInitialized() const override { return false; }
    void configureBanner(const BannerConfig&) override {}
    void loadBanner(BannerListener) override {}
    bool isInterstitialReady() const override { return false; }
    void loadInterstitial(AdLoadListener) override {}
    void showInterstitial(AdShowListener) override {}
    bool isRewardedReady() const override { return false; }
    void loadRewarded(AdLoadListener) override {}
    void showRewarded(AdShowListener) override {}
};

}  // namespace rb
