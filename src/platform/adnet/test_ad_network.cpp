/*
 * Simulates ad loads and shows with timers, flags and a queue of events. Requests set flags and
 * either start a timer or queue an event, and pump then fires the due timers, ends a finished
 * countdown and runs the queued handlers, in that order. Loads of the three kinds share
 * scheduleLoad, and both full-screen kinds share beginShow and closeShown, so one ad at most is on
 * screen. Without regular pump calls no load completes and no listener is called.
 */
#include "platform/adnet/test_ad_network.h"

#include <algorithm>
#include <utility>

#include "platform/core/time.h"

namespace rb {

namespace {
template <class F, class... A>
void call(const F& f, A&&... a) {
    // Calling an empty std::function throws, so a callback the listener left unset is skipped
    // here.
    if (f) f(std::forward<A>(a)...);
}
}  // namespace

// The engine's real clock: it runs while the game clock is frozen, and with a fixed frame time a
// headless run stays reproducible.
double TestAdNetwork::now() { return Time::unscaledTimePrecise(); }

void TestAdNetwork::queue(std::function<void()> event) { events_.push_back(std::move(event)); }

void TestAdNetwork::after(double delay, std::function<void()> fire) {
    // A timer fires in the first pump at or after its due time: set at 10.2 with a delay of 1, it
    // waits for a pump at 11.2 or later.
    timers_.push_back({now() + delay, ++timerSeq_, std::move(fire)});
}

void TestAdNetwork::setInitListener(AdInitListener listener) { initListener_ = std::move(listener); }

void TestAdNetwork::initialize(const std::string& environment, bool debug) {
    environment_ = environment;
    debug_ = debug;
    // The flag flips when the event is delivered, so a banner requested before that pump is still
    // turned away.
    queue([this] {
        initialized_ = true;
        call(initListener_.onStateChange, kAdInitSucceeded, std::string("Test network ready."));
    });
}

void TestAdNetwork::configureBanner(const BannerConfig& config) { bannerConfig_ = config; }

void TestAdNetwork::scheduleLoad(Kind kind, std::function<void()> onLoaded,
                                 std::function<void(int, const std::string&)> onLoadFailed) {
    after(config_.loadDelaySeconds, [this, kind, onLoaded = std::move(onLoaded),
                                     onLoadFailed = std::move(onLoadFailed)] {
        bool& loading = kind == Kind::Banner         ? bannerLoading_
                        : kind == Kind::Interstitial ? interstitialLoading_
                                                     : rewardedLoading_;
        // Cleared before the outcome is queued, so a handler told of a failure can request the
        // next load at once.
        loading = false;
        if (config_.failure == TestAdNetworkConfig::Failure::Load) {
            queue([onLoadFailed] { call(onLoadFailed, kLoadFailed, std::string("Test load failure.")); });
            return;
        }
        if (!config_.fill) {
            queue([onLoadFailed] { call(onLoadFailed, kNoFill, std::string("No fill.")); });
            return;
        }
        if (kind == Kind::Interstitial) interstitialReady_ = true;
        if (kind == Kind::Rewarded) rewardedReady_ = true;
        if (kind == Kind::Banner) bannerShown_ = true;
        queue([onLoaded] { call(onLoaded); });
    });
}

void TestAdNetwork::loadBanner(BannerListener listener) {
    // A request turned away here raises no event, so the caller's listener hears nothing of it.
    if (!initialized_ || bannerLoading_) return;
    bannerLoading_ = true;
    auto impression = listener.onImpression;
    auto loaded = listener.onLoaded;
    scheduleLoad(Kind::Banner,
                 [this, loaded, impression] {
                     call(loaded);
                     // Queued while a batch is running, so the impression comes one pump after
                     // onLoaded.
                     queue([impression] { call(impression); });
                 },
                 listener.onLoadFailed);
}

void TestAdNetwork::loadInterstitial(AdLoadListener listener) {
    if (interstitialReady_ || interstitialLoading_) return;
    interstitialLoading_ = true;
    scheduleLoad(Kind::Interstitial, listener.onLoaded, listener.onLoadFailed);
}

void TestAdNetwork::loadRewarded(AdLoadListener listener) {
    if (rewardedReady_ || rewardedLoading_) return;
    rewardedLoading_ = true;
    scheduleLoad(Kind::Rewarded, listener.onLoaded, listener.onLoadFailed);
}

void TestAdNetwork::beginShow(Kind kind, AdShowListener listener) {
    bool& ready = kind == Kind::Interstitial ? interstitialReady_ : rewardedReady_;
    auto failed = listener.onShowFailed;
    if (!ready) {
        queue([failed] { call(failed, kNotReady, std::string("The ad is not ready.")); });
        return;
    }
    // Tested before the ready flag is cleared, so an ad refused here stays loaded for a later
    // show.
    if (showing_) {
        queue([failed] { call(failed, kNotReady, std::string("An ad is already on screen.")); });
        return;
    }
    ready = false;  // an ad is shown once
    if (config_.failure == TestAdNetworkConfig::Failure::Show) {
        queue([failed] { call(failed, kShowFailed, std::string("Test show failure.")); });
        return;
    }
    auto shown = listener.onShown;
    auto impression = listener.onImpression;
    // The listener is moved into the showing state, so the callbacks needed below are copied out
    // first.
    showing_ = Showing{kind, std::move(listener), now() + config_.videoLengthSeconds};
    queue([shown] { call(shown); });
    queue([impression] { call(impression); });
}

void TestAdNetwork::showInterstitial(AdShowListener listener) {
    beginShow(Kind::Interstitial, std::move(listener));
}

void TestAdNetwork::showRewarded(AdShowListener listener) {
    beginShow(Kind::Rewarded, std::move(listener));
}

std::optional<TestAdNetwork::ShownAd> TestAdNetwork::shownAd() const {
    if (!showing_) return std::nullopt;
    return ShownAd{showing_->kind, std::max(0.0, showing_->ends - now())};
}

void TestAdNetwork::closeShown() {
    // The reset below destroys the stored listener, so its callback and the kind are copied
    // beforehand.
    auto closed = showing_->listener.onClosed;
    const Kind kind = showing_->kind;
    showing_.reset();
    queue([closed] { call(closed); });
    if (!config_.reloadAfterShow) return;
    bool& ready = kind == Kind::Interstitial ? interstitialReady_ : rewardedReady_;
    bool& loading = kind == Kind::Interstitial ? interstitialLoading_ : rewardedLoading_;
    // The game may have loaded the next ad while this one was on screen; a second load is not
    // started then.
    if (ready || loading) return;
    loading = true;
    scheduleLoad(kind, {}, {});
}

void TestAdNetwork::pressClose() {
    if (showing_) closeShown();
}

void TestAdNetwork::pump() {
    // Timers in due order; ties in the order they were set.
    const double t = now();
    std::vector<Timer> due;
    auto split = std::stable_partition(timers_.begin(), timers_.end(),
                                       [t](const Timer& x) { return x.due > t; });
    std::move(split, timers_.end(), std::back_inserter(due));
    // Taken off the list before firing, so each timer runs once.
    timers_.erase(split, timers_.end());
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    for (auto& timer : due) timer.fire();

    // The flag lets this run once per ad, even when the ad stays on screen afterwards waiting for
    // pressClose.
    if (showing_ && !showing_->rewarded && t >= showing_->ends) {
        showing_->rewarded = true;
        if (showing_->kind == Kind::Rewarded) {
            auto earned = showing_->listener.onEarnedReward;
            queue([earned] { call(earned); });
        }
        // Comes after the reward is queued, so onEarnedReward is delivered before onClosed.
        if (config_.closeByItself) closeShown();
    }

    // Only what was queued so far: events raised by these handlers wait for the next pump.
    auto batch = std::move(events_);
    // A moved-from vector has no guaranteed content; clearing it gives the handlers an empty queue
    // to add to.
    events_.clear();
    for (auto& event : batch) event();
}

}  // namespace rb
