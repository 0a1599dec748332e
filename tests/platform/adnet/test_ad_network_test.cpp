// The desktop test network: load delay on real time, fill and failure modes, the order of the
// events of a shown ad, and that every event waits for the main loop's pump.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/adnet/ad_network.h"
#include "platform/adnet/test_ad_network.h"
#include "platform/core/engine.h"

namespace rb {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = TestAdNetwork::Kind;
using Failure = TestAdNetworkConfig::Failure;

// Records what the network tells its listeners as strings in one list, events, and compares that
// list in exact order. A load or show call only starts something; run() then advances the engine's
// clock frame by frame and pumps after each frame, which is when callbacks arrive. make() swaps in
// a network with another configuration, and initialise() and loadRewarded() bring it to the state
// a test starts from. The last test needs none of this and calls AbsentAdNetwork directly.
class TestNetwork : public ::testing::Test {
protected:
    static constexpr float kDt = 0.05f;

    // Frames of the engine's real clock; the network is pumped once per frame like the game does.
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count. 0.05f is slightly more than 0.05, so 0.15
        // / kDt comes to just under 3 and would be cut to 2 frames.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
            engine.runFrame(kDt);
            net->pump();
        }
    }
    // The old network goes together with its listeners and loads, so a test that needs an
    // initialised network calls initialise() after this.
    void make(TestAdNetworkConfig c) { net = std::make_unique<TestAdNetwork>(c); }
    // Leaves "state 200 Test network ready." in events. One pump is enough, as initialisation does
    // not wait for the clock.
    void initialise() {
        net->setInitListener({[this](int code, const std::string& m) {
            events.push_back("state " + std::to_string(code) + " " + m);
        }});
        net->initialize("release", true);
        net->pump();
    }
    AdLoadListener loadListener(const std::string& who) {
        // The name is captured by value because the callbacks run long after this call has
        // returned.
        return {[this, who] { events.push_back(who + " loaded"); },
                [this, who](int code, const std::string&) {
                    events.push_back(who + " failed " + std::to_string(code));
                }};
    }
    AdShowListener showListener() {
        // The callbacks are matched by position: shown, clicked, impression, closed, failed,
        // earned. Most share one signature, so two in the wrong order would still compile.
        return {[this] { events.push_back("shown"); }, [this] { events.push_back("clicked"); },
                [this] { events.push_back("impression"); }, [this] { events.push_back("closed"); },
                [this](int code, const std::string&) {
                    events.push_back("show failed " + std::to_string(code));
                },
                [this] { events.push_back("earned"); }};
    }
    // Loads a rewarded video to the point where it is ready.
    void loadRewarded() {
        net->loadRewarded(loadListener("rewarded"));
        // One frame more than the delay, so rounding cannot leave the load just short of its end.
        run(net->config().loadDelaySeconds + kDt);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(net->isRewardedReady());
        // Drops "rewarded loaded", so that a test sees just the events of the show.
        events.clear();
    }

    Engine engine;
    // In order: ads fill, loads take 1 s, a shown ad lasts 5 s, nothing fails, and ads close by
    // themselves.
    std::unique_ptr<TestAdNetwork> net = std::make_unique<TestAdNetwork>(
        TestAdNetworkConfig{true, 1.0, 5.0, Failure::None, true});
    std::vector<std::string> events;
};

TEST_F(TestNetwork, InitialisationIsReportedFromThePumpNotFromTheCall) {
    net->setInitListener({[this](int code, const std::string&) {
        events.push_back("state " + std::to_string(code));
    }});
    net->initialize("release", true);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(net->isInitialized());
    // The state changes in the pump too, so isInitialized() never runs ahead of the listener.
    net->pump();
    EXPECT_THAT(events, ElementsAre("state 200"));
    EXPECT_TRUE(net->isInitialized());
    EXPECT_EQ(net->environment(), "release");
    EXPECT_TRUE(net->debug());
}

TEST_F(TestNetwork, LoadFillsAfterTheDelayOfRealTimeEvenWithTheGameClockStopped) {
    // Stops game time while real time goes on; a load counted in game time would never finish
    // here.
    Time::setTimeScale(0.f);
    // The network was not initialised. Rewarded loads work without that, while banners do not.
    net->loadRewarded(loadListener("rewarded"));
    net->loadRewarded(loadListener("again"));  // a load in flight is not asked twice
    // 18 frames bring the clock to 0.9 s, short of the 1 s delay; the 3 frames of the next run
    // bring it to 1.05 s.
    run(0.9);
    EXPECT_FALSE(net->isRewardedReady());
    EXPECT_THAT(events, IsEmpty());
    run(0.15);
    EXPECT_TRUE(net->isRewardedReady());
    EXPECT_THAT(events, ElementsAre("rewarded loaded"));
    // The run after this is longer than the load delay, so a load started by mistake would have
    // time to report.
    net->loadRewarded(loadListener("ready"));  // already holds one: nothing to load
    run(1.1);
    EXPECT_THAT(events, ElementsAre("rewarded loaded"));
    // The time scale is global and would stay at zero for the tests that follow.
    Time::setTimeScale(1.f);
}

TEST_F(TestNetwork, EmptyAndFailedLoadsReportTheirCodeAndLeaveNothingReady) {
    struct Case {
        bool fill;
        Failure failure;
        int code;
    };
    // The third row sets both causes: a configured load failure wins over an empty fill.
    for (const Case c : {Case{false, Failure::None, TestAdNetwork::kNoFill},
                         Case{true, Failure::Load, TestAdNetwork::kLoadFailed},
                         Case{false, Failure::Load, TestAdNetwork::kLoadFailed}}) {
        SCOPED_TRACE(c.code);
        make({c.fill, 0.5, 5.0, c.failure, true});
        events.clear();
        // Needed for the banner, which loads only on an initialised network. It also puts the
        // state line first in the expected list.
        initialise();
        net->loadInterstitial(loadListener("interstitial"));
        net->loadRewarded(loadListener("rewarded"));
        net->loadBanner({[this] { events.push_back("banner loaded"); },
                         [this](int code, const std::string&) {
                             events.push_back("banner failed " + std::to_string(code));
                         },
                         nullptr, nullptr, nullptr});
        run(0.6);
        const std::string code = std::to_string(c.code);
        // The three loads have the same delay and report in the order they were asked for.
        EXPECT_THAT(events, ElementsAre("state 200 Test network ready.", "interstitial failed " + code,
                                        "rewarded failed " + code, "banner failed " + code));
        EXPECT_FALSE(net->isInterstitialReady());
        EXPECT_FALSE(net->isRewardedReady());
        EXPECT_FALSE(net->bannerShown());
        // A failed load may be asked again.
        events.clear();
        net->loadRewarded(loadListener("rewarded"));
        run(0.6);
        EXPECT_THAT(events, ElementsAre("rewarded failed " + code));
    }
}

TEST_F(TestNetwork, BannerNeedsInitialisationAndKeepsItsConfiguration) {
    std::vector<std::string> banner;
    BannerListener l{[&] { banner.push_back("loaded"); }, nullptr, nullptr, nullptr,
                     [&] { banner.push_back("impression"); }};
    net->configureBanner({600, -1, -1, 1, 2});
    // A banner asked for before initialisation gets neither a load nor a failure report, so it has
    // to be asked for again afterwards.
    net->loadBanner(l);
    run(1.5);
    EXPECT_THAT(banner, IsEmpty());
    EXPECT_EQ(net->bannerConfig(), (BannerConfig{600, -1, -1, 1, 2}));
    initialise();
    net->loadBanner(l);
    run(1.05);
    // The banner has no show call: its impression follows directly from the load.
    EXPECT_THAT(banner, ElementsAre("loaded", "impression"));
    EXPECT_TRUE(net->bannerShown());
}

TEST_F(TestNetwork, RewardedVideoEarnsAtTheEndOfItsLengthThenCloses) {
    loadRewarded();
    net->showRewarded(showListener());
    EXPECT_THAT(events, IsEmpty());
    // The ad is used up by the call itself, before the pump has reported anything.
    EXPECT_FALSE(net->isRewardedReady());  // shown once
    run(kDt);
    EXPECT_THAT(events, ElementsAre("shown", "impression"));
    ASSERT_TRUE(net->shownAd());
    EXPECT_EQ(net->shownAd()->kind, Kind::Rewarded);
    run(4.8);
    EXPECT_THAT(events, ElementsAre("shown", "impression"));
    // 0.05 s and 4.8 s have played, which leaves 5 - 4.85 = 0.15 s.
    EXPECT_NEAR(net->shownAd()->remainingSeconds, 0.15, 1e-6);
    run(0.2);
    // The reward comes before the close, so a listener already knows in "closed" whether the
    // reward was earned.
    EXPECT_THAT(events, ElementsAre("shown", "impression", "earned", "closed"));
    EXPECT_FALSE(net->shownAd());
}

TEST_F(TestNetwork, InterstitialClosesWithoutReward) {
    net->loadInterstitial(loadListener("interstitial"));
    run(1.05);
    ASSERT_TRUE(net->isInterstitialReady());
    events.clear();
    net->showInterstitial(showListener());
    run(5.1);
    EXPECT_THAT(events, ElementsAre("shown", "impression", "closed"));
}

TEST_F(TestNetwork, ClosingBeforeTheEndGrantsNothing) {
    loadRewarded();
    net->showRewarded(showListener());
    run(2.0);
    net->pressClose();
    // Takes the total to 6 s, past the ad's full length of 5 s, so a reward granted late would be
    // seen.
    run(4.0);
    EXPECT_THAT(events, ElementsAre("shown", "impression", "closed"));
}

TEST_F(TestNetwork, AdWaitsForItsCloseButtonWhenItDoesNotCloseByItself) {
    // A 2 s ad with closing by itself switched off.
    make({true, 1.0, 2.0, Failure::None, false});
    loadRewarded();
    net->showRewarded(showListener());
    run(3.0);
    EXPECT_THAT(events, ElementsAre("shown", "impression", "earned"));
    ASSERT_TRUE(net->shownAd());
    // After 3 s the remaining time stops at zero and does not go negative.
    EXPECT_EQ(net->shownAd()->remainingSeconds, 0.0);
    net->pressClose();
    run(kDt);
    EXPECT_THAT(events, ElementsAre("shown", "impression", "earned", "closed"));
}

// Shown ads of either kind: with the reload the next one is there a load delay after the close,
// told to no listener; without it nothing loads until asked.
TEST_F(TestNetwork, AShownAdIsFollowedByTheNextOfItsKindOnlyWhenItReloads) {
    for (const bool reload : {false, true}) {
        SCOPED_TRACE(reload);
        TestAdNetworkConfig c{true, 1.0, 2.0, Failure::None, true};
        // Set by name because the positional list above ends before this field.
        c.reloadAfterShow = reload;
        make(c);
        loadRewarded();
        net->loadInterstitial(loadListener("interstitial"));
        run(1.05);
        ASSERT_TRUE(net->isInterstitialReady());
        net->showRewarded(showListener());
        run(2.1);
        ASSERT_FALSE(net->shownAd());
        net->showInterstitial(showListener());
        run(2.1);
        ASSERT_FALSE(net->shownAd());
        events.clear();
        // The interstitial closed about 2 s into its 2.1 s run, so by the end of this one its 1 s
        // reload is over.
        run(1.05);
        EXPECT_EQ(net->isRewardedReady(), reload);
        EXPECT_EQ(net->isInterstitialReady(), reload);
        EXPECT_THAT(events, IsEmpty());
    }
}

TEST_F(TestNetwork, ShowFailuresAreReportedOnThePump) {
    // Not ready.
    net->showRewarded(showListener());
    net->showInterstitial(showListener());
    EXPECT_THAT(events, IsEmpty());
    run(kDt);
    const std::string notReady = "show failed " + std::to_string(TestAdNetwork::kNotReady);
    EXPECT_THAT(events, ElementsAre(notReady, notReady));

    // Configured to fail at show time: the loaded ad is used up.
    make({true, 1.0, 5.0, Failure::Show, true});
    loadRewarded();
    net->showRewarded(showListener());
    // Longer than the 5 s ad, so a "shown" or "closed" sent after the failure would be caught.
    run(6.0);
    EXPECT_THAT(events, ElementsAre("show failed " + std::to_string(TestAdNetwork::kShowFailed)));
    EXPECT_FALSE(net->isRewardedReady());
    EXPECT_FALSE(net->shownAd());
}

// Where the test network answers a show without an ad with kNotReady, this one stays silent. A
// caller must therefore go by the is...() answers and not wait for a callback.
TEST(AbsentNetwork, AnswersFalseAndNeverReports) {
    AbsentAdNetwork net;
    int calls = 0;
    net.setInitListener({[&](int, const std::string&) { ++calls; }});
    net.initialize("release", true);
    net.configureBanner({600, -1, -1, 1, 2});
    net.loadBanner({[&] { ++calls; }, nullptr, nullptr, nullptr, nullptr});
    net.loadInterstitial({[&] { ++calls; }, [&](int, const std::string&) { ++calls; }});
    net.loadRewarded({[&] { ++calls; }, [&](int, const std::string&) { ++calls; }});
    AdShowListener show{[&] { ++calls; }, nullptr, nullptr, nullptr,
                        [&](int, const std::string&) { ++calls; }, [&] { ++calls; }};
    net.showInterstitial(show);
    net.showRewarded(show);
    // Callbacks may be held back until a pump, so silence before this call would prove little.
    net.pump();
    EXPECT_FALSE(net.isInitialized());
    EXPECT_FALSE(net.isInterstitialReady());
    EXPECT_FALSE(net.isRewardedReady());
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace rb
