// The ad controller: one per process, its start-up against the network, the show paths and the
// reward routing by request code.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "game/ads/vorpex_ad_controller.h"
#include "game/menus/car_specification.h"
#include "game/menus/main_menu_script.h"
#include "game/game_fixture.h"
#include "game/profile/game_stats.h"
#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "platform/adnet/test_ad_network.h"
#include "platform/audio/audio_listener.h"
#include "platform/ui/text.h"

namespace rb::game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// A network the test drives by hand: it records what the controller asks, at which frame, and
// hands its listeners back so the test can report on the network's behalf.
class ScriptedNetwork : public AdNetwork {
public:
    // The frame number is kept beside the text so that a test can tell two requests made in one
    // frame from two made in consecutive frames.
    struct Call {
        std::string what;
        std::int64_t frame;
    };
    // Storing the listener is all that happens here. initialize() does not call it, so no outcome
    // is reported until a test invokes onStateChange itself with the code it wants.
    void setInitListener(AdInitListener l) override { initListener = std::move(l); }
    // The flag becomes part of the recorded text, so "initialize release debug" checks the
    // environment and the debug setting in one comparison.
    void initialize(const std::string& env, bool debug) override {
        record("initialize " + env + (debug ? " debug" : ""));
    }
    // This flag is independent of initialize() and of the reported code: a test can report 200
    // while it is still false, which is how the banner request is held back below.
    bool isInitialized() const override { return initialised; }
    void configureBanner(const BannerConfig& c) override {
        banner = c;
        record("configureBanner");
    }
    // The listener is dropped, so a banner never reports back in these tests.
    void loadBanner(BannerListener) override { record("loadBanner"); }
    bool isInterstitialReady() const override { return interstitialReady; }
    // A load changes no readiness. The test raises interstitialReady or rewardedReady itself when
    // a show is meant to succeed.
    void loadInterstitial(AdLoadListener) override { record("loadInterstitial"); }
    // Both show calls keep their listener in the same field, so after two shows the events fired
    // through `show` reach the later one.
    void showInterstitial(AdShowListener l) override {
        show = std::move(l);
        record("showInterstitial");
    }
    bool isRewardedReady() const override { return rewardedReady; }
    void loadRewarded(AdLoadListener) override { record("loadRewarded"); }
    void showRewarded(AdShowListener l) override {
        show = std::move(l);
        record("showRewarded");
    }

    // Drops the frame numbers, so that the order of requests can be compared as plain strings.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.what);
        return out;
    }

    AdInitListener initListener;
    AdShowListener show;
    BannerConfig banner;
    bool initialised = false;
    bool interstitialReady = false;
    bool rewardedReady = false;
    // Grows for the whole test and is not touched by an engine restart. A test that loops over
    // cases must clear it or count with the earlier entries.
    std::vector<Call> calls;

private:
    // The frame is read at the moment of the call, so it is the frame in which the controller made
    // the request.
    void record(std::string what) { calls.push_back({std::move(what), Time::frameCount()}); }
};

// Puts the scripted network behind the controller for each test. The controller class holds a
// plain pointer to it, so the destructor takes the pointer back before the member `net` is
// destroyed.
class AdControllerTest : public rb::test::GameFixture {
protected:
    AdControllerTest() { VorpexAdController::setNetwork(&net); }
    ~AdControllerTest() override { VorpexAdController::setNetwork(nullptr); }

    // The menu that receives the coin videos, switched off so that none of its own steps run.
    MainMenuScript& coinMenu() {
        GameObject& o = engine().createObject("MainMenuScript");
        // Must come before addComponent: a component added to an active object could run its start
        // step.
        o.setActive(false);
        auto& m = o.addComponent<MainMenuScript>();
        // Walks over pointers to the two handle fields, so the assignment in the loop fills the
        // menu's own fields. Both panels start hidden, which lets a test see which one a reward
        // opened.
        for (Handle<GameObject>* panel : {&m.rewrad_panel_1000, &m.reward_panel_2000}) {
            GameObject& p = engine().createObject("reward_panel");
            p.setActive(false);
            *panel = &p;
        }
        // Set by hand because the inactive object runs no steps of its own that could do it.
        MainMenuScript::instance = &m;
        return m;
    }
    VorpexAdController& make() {
        return engine().createObject("VorpexAdController").addComponent<VorpexAdController>();
    }
    // The error-level lines, in order, from `from` on.
    std::vector<std::string> errorLines(std::size_t from = 0) const {
        // A `from` at or past the end gives an empty list. Tests take the log's size as `from` to
        // leave out what was written earlier.
        std::vector<std::string> out;
        const auto& lines = log_->lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].level == LogLevel::Error) out.push_back(lines[i].text);
        return out;
    }
    // A controller whose video has been earned with request code `option`.
    VorpexAdController& earn(int option) {
        // The order matters: the network must be ready before ShowRewardAd, or the controller asks
        // for a load instead and `net.show` holds no listener for this video. The grant is still
        // pending on return, since it comes 0.35 s after the event, so callers let 0.4 s pass
        // before they look at the result.
        VorpexAdController& ads = make();
        frames(1);
        net.rewardedReady = true;
        ads.Option = option;
        ads.ShowRewardAd();
        net.show.onEarnedReward();
        return ads;
    }

    // Belongs to the fixture and not to the engine, so its flags and recorded calls carry over
    // restartEngine().
    ScriptedNetwork net;
};

// The checks lie on both sides of the 0.3 s delay: nothing is asked after 0.25 s, and the one call
// is there after 0.35 s.
TEST_F(AdControllerTest, InitialisesTheNetwork0_3sAfterItsFirstFrameAndSurvivesSceneLoads) {
    prefs().setFloat("Music", 0.4f);
    engine().setBuildList({{"UI", [](Scene& s) { s.createObject("MenuRoot"); }}});
    VorpexAdController& ads = make();
    // Checked before any frame has run: adding the component is enough to apply the stored volume.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.4f);
    EXPECT_EQ(VorpexAdController::Instance.get(), &ads);
    seconds(0.25);
    EXPECT_THAT(net.names(), IsEmpty());
    seconds(0.1);
    EXPECT_THAT(net.names(), ElementsAre("initialize release debug"));
    ASSERT_TRUE(net.initListener.onStateChange);

    // The scene loaded here contains no controller, so the instance found afterwards can only be
    // the one carried over.
    engine().loadSceneNow(0);
    frames(1);
    EXPECT_EQ(VorpexAdController::Instance.get(), &ads);
}

// The reloaded scene creates another controller. The first must stay the instance, yet the
// newcomer still has to apply the volume before it goes.
TEST_F(AdControllerTest, ASecondControllerDestroysItselfButStillAppliesTheStoredVolume) {
    // The controller sits in the menu scene, which is loaded again after each run.
    engine().setBuildList({{"UI", [](Scene& s) {
        s.createObject("VorpexAdController").addComponent<VorpexAdController>();
    }}});
    prefs().setFloat("Music", 0.3f);
    engine().loadSceneNow(0);
    frames(1);
    VorpexAdController* first = VorpexAdController::Instance.get();
    ASSERT_NE(first, nullptr);
    // Lets the first controller pass its 0.3 s delay, so its initialize call is already recorded
    // before the second copy appears.
    seconds(0.5);

    prefs().setFloat("Music", 0.7f);
    // Moves the volume away from both stored values, so 0.7 can only come from the preference
    // being read again during this load.
    AudioListener::setVolume(1.f);
    engine().loadSceneNow(0);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.7f);
    // Longer than the start-up delay: a second copy that lived on would have added another
    // initialize call by now.
    seconds(1.0);
    EXPECT_EQ(VorpexAdController::Instance.get(), first);
    EXPECT_EQ(engine().findAllByName("VorpexAdController", true).size(), 1u);
    EXPECT_THAT(net.names(), ElementsAre("initialize release debug"));
}

TEST_F(AdControllerTest, StateChangesWriteTheirLinesAndOnlySuccessLoads) {
    // `lines` holds the complete error output expected for a code. Code 7 has no text of its own
    // and yields just the line with code and message.
    struct Case {
        int code;
        std::string message;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {200, "ok", {"Code is :200Message is:ok", "Initialization succeeded.............................."}},
        {100, "busy", {"Code is :100Message is:busy", "Initialization In Process.............................."}},
        {-1, "", {"Code is :-1Message is:", "Initialization is not call.............................."}},
        {400, "M", {"Code is :400Message is:M", "Initialization is not  fail.............................."}},
        {7, "odd", {"Code is :7Message is:odd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        restartEngine();
        // Cleared together with the engine, so that the next controller does not find an instance
        // and take itself for the second copy.
        VorpexAdController::Instance.reset();
        net.calls.clear();
        // Raised in advance, because the banner is requested only from a network that says it is
        // initialised.
        net.initialised = true;
        make();
        seconds(0.4);
        ASSERT_THAT(net.names(), ElementsAre("initialize release debug"));
        // Taken after start-up, so the comparison covers just the lines the report itself writes.
        // They are checked at once, without a frame in between.
        const std::size_t from = log_->lines().size();
        net.initListener.onStateChange(c.code, c.message);
        EXPECT_THAT(errorLines(from), ElementsAreArray(c.lines));
        seconds(1.0);
        // The second that has just passed is well beyond the 0.2 s wait, so a single recorded call
        // shows that this code started no loading.
        if (c.code != 200) {
            EXPECT_EQ(net.calls.size(), 1u);
            continue;
        }
        // 0.2 s later, one request per frame: banner, rewarded video, interstitial.
        ASSERT_THAT(net.names(), ElementsAre("initialize release debug", "configureBanner", "loadBanner",
                                             "loadRewarded", "loadInterstitial"));
        // Index 0 is the initialize call. Configuring and loading the banner share a frame, and
        // the two video requests follow in the next two frames.
        EXPECT_EQ(net.calls[2].frame, net.calls[1].frame);
        EXPECT_EQ(net.calls[3].frame, net.calls[2].frame + 1);
        EXPECT_EQ(net.calls[4].frame, net.calls[3].frame + 1);
        // The extra parentheses keep the commas in the braces from being read as separate macro
        // arguments.
        EXPECT_EQ(net.banner, (BannerConfig{600, -1, -1, 1, 2}));
        EXPECT_TRUE(log_->contains("Init reward..................."));
    }
}

// The report says success while isInitialized() is still false. Only loadBanner is missing from
// the list: the two video requests do not depend on that flag.
TEST_F(AdControllerTest, AnUninitialisedNetworkGetsTheBannerConfiguredButNotRequested) {
    net.initialised = false;
    make();
    seconds(0.4);
    net.initListener.onStateChange(200, "ok");
    seconds(1.0);
    EXPECT_THAT(net.names(), ElementsAre("initialize release debug", "configureBanner",
                                         "loadRewarded", "loadInterstitial"));
}

TEST_F(AdControllerTest, AbsentNetworkNeverReportsAndEveryShowFindsNothingReady) {
    // Replaces the fixture's network with none at all, so `net` is out of play for this test.
    VorpexAdController::setNetwork(nullptr);
    VorpexAdController& ads = make();
    seconds(1.0);
    EXPECT_FALSE(log_->containsSubstring("Code is :"));
    EXPECT_TRUE(log_->lines().empty());

    // An interstitial that is not ready is skipped without a line, whereas the reward path below
    // writes two.
    ads.ShowInterstitial();
    EXPECT_TRUE(log_->lines().empty());
    ads.Option = 8;
    ads.ShowRewardAd();
    ASSERT_EQ(log_->lines().size(), 2u);
    EXPECT_EQ(log_->lines()[0].text, "Init reward...................");
    EXPECT_EQ(log_->lines()[1].text, "The reward ad has not been loaded.");
    EXPECT_EQ(log_->lines()[1].level, LogLevel::Info);
    // Waits past the reward delay to show that a video that never ran grants nothing later either.
    seconds(1.0);
    EXPECT_FALSE(log_->contains("The reward ad earned......."));
}

// With nothing ready, the interstitial path asks for nothing and the reward path asks for a load.
// Once both are ready, the show calls go through and the two load calls merely log, so the list
// stays at three entries.
TEST_F(AdControllerTest, ShowPathsAskOnlyForWhatIsReady) {
    VorpexAdController& ads = make();
    frames(1);
    ads.ShowInterstitial();
    ads.ShowRewardAd();
    EXPECT_THAT(net.names(), ElementsAre("loadRewarded"));

    net.interstitialReady = net.rewardedReady = true;
    ads.ShowInterstitial();
    ads.ShowRewardAd();
    ads.LoadInterstitial();
    ads.LoadRewardAd();
    EXPECT_THAT(net.names(), ElementsAre("loadRewarded", "showInterstitial", "showRewarded"));
    // The count of one belongs to the first ShowRewardAd. The second found a video ready and did
    // not write the line again.
    EXPECT_EQ(log_->count("The reward ad has not been loaded."), 1);
    EXPECT_TRUE(log_->contains("The interstitial ad has loaded."));
    EXPECT_TRUE(log_->contains("The reward ad has loaded."));

    // Show events only log; a closed video grants nothing.
    net.show.onShown();
    // `net.show` is the rewarded listener here, because the reward was shown after the
    // interstitial and replaced its listener.
    net.show.onClicked();
    net.show.onShowFailed(5, "late");
    net.show.onClosed();
    seconds(1.0);
    EXPECT_TRUE(log_->contains("The reward ad shown."));
    EXPECT_TRUE(log_->contains("The reward ad is shown."));
    EXPECT_TRUE(log_->contains("The reward ad show error:5:late"));
    EXPECT_TRUE(log_->contains("The reward ad closed."));
    EXPECT_FALSE(log_->contains("The reward ad earned......."));
}

// The counter becomes the smaller of itself and one: 3 and 2 drop to 1, while 0 stays 0 and is not
// raised.
TEST_F(AdControllerTest, AnEarnedRewardLowersTheClickCounterToOne) {
    for (const auto& [before, after] : {std::pair{3, 1}, {2, 1}, {1, 1}, {0, 0}}) {
        SCOPED_TRACE(before);
        restartEngine();
        VorpexAdController::Instance.reset();
        VorpexAdController& ads = make();
        frames(1);
        net.rewardedReady = true;
        ads.AdsCounter = before;
        ads.ShowRewardAd();
        net.show.onEarnedReward();
        // No time passes between the event and this check, so the counter changes with the event
        // itself and not with the delayed grant.
        EXPECT_EQ(ads.AdsCounter, after);
    }
}

// At a scale of 0.0001 the 0.4 s waited here are 0.00004 s of game time, so a grant timed by the
// game clock would not arrive.
TEST_F(AdControllerTest, RewardIsGranted0_35sOfRealTimeAfterTheEventWhileTheClockIsFrozen) {
    MainMenuScript& menu = coinMenu();
    GameStats::CoinCount(100);
    Time::setTimeScale(0.0001f);
    VorpexAdController& ads = earn(5);
    seconds(0.3);
    EXPECT_EQ(GameStats::CoinCount(), 100);
    seconds(0.1);
    // 100 coins held plus 1000 for code 5.
    EXPECT_EQ(GameStats::CoinCount(), 1100);
    EXPECT_TRUE(menu.rewrad_panel_1000->activeSelf());
    EXPECT_EQ(ads.Option, 5);  // kept for the next request to overwrite
    // Compares the whole error list, which also proves that the grant ran without a logged
    // exception.
    EXPECT_THAT(errorLines(), ElementsAre("The reward ad earned......."));
}

// The balance sits 300 below the largest int, so adding 1000 or 2000 would overflow. The sum has
// to stop at the limit.
TEST_F(AdControllerTest, ACoinVideoNearTheBalanceLimitPaysUpToIt) {
    constexpr int kMax = 2'147'483'647;
    for (int option : {5, 7}) {
        SCOPED_TRACE(option);
        restartEngine();
        VorpexAdController::Instance.reset();
        coinMenu();
        // With an argument CoinCount stores the balance, without one it reads it.
        GameStats::CoinCount(kMax - 300);
        earn(option);
        seconds(0.4);
        EXPECT_EQ(GameStats::CoinCount(), kMax);
    }
}

// No menu, run or fail panel exists here, so the grant throws and the controller logs the
// exception's text as a second error line.
TEST_F(AdControllerTest, CodesWithoutTheirReceiverLogTheExceptionAndGrantNothing) {
    for (int option : {1, 2, 5, 7}) {  // code 4 needs no receiver: it only counts
        SCOPED_TRACE(option);
        restartEngine();
        VorpexAdController::Instance.reset();
        // The log outlives restartEngine(), so it is emptied to keep the count of two valid for
        // each code.
        log_.sink().clear();
        earn(option);
        seconds(0.4);
        const auto lines = errorLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "The reward ad earned.......");
        EXPECT_FALSE(lines[1].empty());
        // The added words belong to the revive code 8, tested further down. These codes log the
        // exception's text without them.
        EXPECT_THAT(lines[1], ::testing::Not(::testing::HasSubstr("Reward not Assigned")));
    }
}

// Code 4 goes out through the FreeReward event and pays no coins. Codes 5 and 7 go through the
// menu, and each opens its own panel while the other stays hidden.
TEST_F(AdControllerTest, CodesWithTheirReceiverGrantThroughIt) {
    std::vector<int> granted;
    const auto id = CarSpecification::FreeReward.add([&] { granted.push_back(4); });
    // Codes 5 and 7 pay 1000 and 2000 coins through the menu, whatever their names say.
    for (auto [option, coins] : {std::pair{4, 0}, {5, 1000}, {7, 2000}}) {
        restartEngine();
        VorpexAdController::Instance.reset();
        MainMenuScript& menu = coinMenu();
        // The balance is set to zero for each code, so the amount read afterwards is what this
        // video paid.
        GameStats::CoinCount(0);
        earn(option);
        seconds(0.4);
        EXPECT_EQ(GameStats::CoinCount(), coins) << option;
        EXPECT_EQ(menu.rewrad_panel_1000->activeSelf(), option == 5);
        EXPECT_EQ(menu.reward_panel_2000->activeSelf(), option == 7);
    }
    // The handler refers to the local `granted`, and the event outlives this test, so it must be
    // removed before the function returns.
    CarSpecification::FreeReward.remove(id);
    EXPECT_THAT(granted, ElementsAre(4));
    EXPECT_EQ(errorLines().size(), 3u);  // only the three "earned" lines
}

TEST_F(AdControllerTest, ACarVideoCountsEvenWithNoCarCardToHearIt) {
    // A handler left behind by another test would make this case pass for the wrong reason.
    ASSERT_EQ(CarSpecification::FreeReward.count(), 0u);
    // A count read from a profile edited up to the limit stays there.
    constexpr int kMax = std::numeric_limits<int>::max();
    for (auto [before, after] : {std::pair{0, 1}, {kMax, kMax}}) {
        restartEngine();
        VorpexAdController::Instance.reset();
        // car_count is static and keeps its value from one engine to the next, so each case sets
        // its own start.
        CarSpecification::car_count = before;
        const std::size_t from = log_->lines().size();
        earn(4);
        seconds(0.4);
        EXPECT_EQ(CarSpecification::car_count, after) << before;
        EXPECT_EQ(errorLines(from).size(), 1u) << before;  // the "earned" line, no failure
    }
}

// Doubling means paying the run's 150 coins a second time: 1150 + 150 = 1300. The rest of the
// balance is not doubled.
TEST_F(AdControllerTest, CodeOneDoublesTheRunsCoinsAndShowsTheRewardPanel) {
    GameObject& panel = engine().createObject("lvlCompletePanel");
    auto& stats = panel.addComponent<GameRewardStats>();
    stats.totalCoins = &engine().createObject("totalCoins").addComponent<Text>();
    stats.DoubleRewardBtn = &engine().createObject("DoubleRewardBtn");
    GameObject& rewardPanel = engine().createObject("reward_panel");
    rewardPanel.setActive(false);
    stats.reward_panel = &rewardPanel;
    frames(1);  // its start step makes it the instance
    ASSERT_EQ(GameRewardStats::instance.get(), &stats);
    stats.totalcoin = 150.f;
    GameStats::CoinCount(1150);

    earn(1);
    seconds(0.4);
    EXPECT_EQ(GameStats::CoinCount(), 1300);
    EXPECT_TRUE(rewardPanel.activeSelf());
    // The button disappears with the grant, so the same run offers no second doubling.
    EXPECT_FALSE(stats.DoubleRewardBtn->activeSelf());
}

TEST_F(AdControllerTest, CodeTwoSkipsTheFailedLevelThroughTheFailPanel) {
    GameObject& panel = engine().createObject("lvlFailPanel");
    panel.setActive(false);  // no start step: the instance is set as the shown panel would
    auto& fail = panel.addComponent<LevelFailScript>();
    GameObject& rewardPanel = engine().createObject("reward_panel");
    rewardPanel.setActive(false);
    fail.reward_panel = &rewardPanel;
    LevelFailScript::instance = &fail;
    // Starts from a stopped clock, so the scale of 1 at the end shows that the grant set time
    // running again.
    Time::setTimeScale(0.f);

    earn(2);
    seconds(0.4);  // real time: the stopped clock does not hold the reward back
    EXPECT_TRUE(rewardPanel.activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
}

TEST_F(AdControllerTest, ReviveWithoutARunControllerLiftsThePauseThenReportsTheMissingRun) {
    AudioListener::setPause(true);
    // 0.5 is neither stopped nor normal speed, so a grant that wrote either value to the clock
    // would be noticed.
    Time::setTimeScale(0.5f);
    earn(8);
    seconds(0.4);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    const auto lines = errorLines();
    ASSERT_EQ(lines.size(), 2u);
    // The line is the exception's text followed by these words. Both checks are needed, since the
    // bare words alone would also satisfy EndsWith.
    EXPECT_THAT(lines[1], ::testing::EndsWith("Reward not Assigned"));
    EXPECT_NE(lines[1], "Reward not Assigned");  // the exception's own text comes first
}

// Uses the desktop test network in place of the scripted one, with a load delay of 1 s and videos
// of 2 s, so the waits below follow from those two numbers.
TEST_F(AdControllerTest, TestNetworkRunsTheWholeRoundOnTheMainLoop) {
    TestAdNetwork test({true, 1.0, 2.0, TestAdNetworkConfig::Failure::None, true});
    VorpexAdController::setNetwork(&test);
    coinMenu();
    GameStats::CoinCount(0);
    VorpexAdController& ads = make();
    seconds(0.6);
    EXPECT_TRUE(log_->contains("Initialization succeeded.............................."));
    // Brings the total to 1.8 s, enough for the 0.3 s start-up, the 0.2 s wait before loading and
    // the 1 s load delay.
    seconds(1.2);
    EXPECT_TRUE(log_->contains("AdLoaded"));
    EXPECT_TRUE(log_->contains("AdImpression"));
    EXPECT_TRUE(log_->contains("The reward ad is loaded."));
    EXPECT_TRUE(log_->contains("The interstitial ad is loaded."));
    ASSERT_TRUE(test.isRewardedReady());

    // Emptied so that the exact list below starts with the first show.
    log_.sink().clear();
    ads.ShowInterstitial();
    // Just over the 2 s an ad lasts, so the interstitial has closed before the reward is
    // requested.
    seconds(2.1);
    ads.Option = 7;
    ads.ShowRewardAd();
    // Covers the 2 s video and the 0.35 s reward delay, 2.35 s together.
    seconds(2.5);
    std::vector<std::string> texts;
    for (auto& l : log_->lines()) texts.push_back(l.text);
    EXPECT_THAT(texts, ElementsAre("The interstitial ad is shown.", "The interstitial ad impression.",
                                   "The interstitial ad closed.", "The reward ad shown.",
                                   "The reward ad impression.", "The reward ad closed.",
                                   "The reward ad earned......."));
    // All of it comes from code 7. The interstitial shown before paid nothing.
    EXPECT_EQ(GameStats::CoinCount(), 2000);
    // Nothing new is requested after a show.
    EXPECT_FALSE(test.isRewardedReady());
    EXPECT_FALSE(test.isInterstitialReady());
}

}  // namespace
}  // namespace rb::game
