// The run's coin payout on the result panels: the breakdown, the payment when the panel opens,
// the count-up on real time and the doubling for a video.
#include <algorithm>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "game/run/results_fixture.h"
#include "platform/adnet/test_ad_network.h"

namespace rb::game::test {
namespace {

using RunRewardsTest = ResultsFixture;

// One run and its expected payout: 100 coins per km, 40 per near miss, 20 per hit, the level or
// course reward and the time bonus. The text fields are what the panel shows, rounded to the
// nearest coin, while paid is the sum cut down, so total and paid can differ by one.
struct PayoutCase {
    const char* name;
    Splash::Gametype type;
    int course;  // the chosen challenge course
    float km;
    int nearMisses;
    int hits;
    int bonus;
    const char* level;
    const char* distance;
    const char* total;
    int paid;
};

TEST_F(RunRewardsTest, TheCompletePanelPaysTheBreakdownAtOnceCutTowardZero) {
    const PayoutCase cases[] = {
        // 250 + 120 + 500 + 40 + 70.
        {"mission example", Gametype::Mission, 0, 2.5f, 3, 2, 70, "500", "250", "980", 980},
        // Every other run type pays the chosen course's reward.
        {"endless", Gametype::infinite, 1, 1.f, 0, 0, 60, "1500", "100", "1660", 1660},
        {"challenge", Gametype::Challenge, 2, 3.f, 12, 1, 99, "2000", "300", "2899", 2899},
        {"free mode", Gametype::freeMode, 0, 0.f, 0, 0, 60, "1000", "0", "1060", 1060},
        // 14.9 m is 1.49 coins; a total of 561.49 or 561.59 pays 561, never 562.
        {"14.9 m", Gametype::Mission, 0, 0.0149f, 0, 0, 60, "500", "1", "561", 561},
        {"15.9 m", Gametype::Mission, 0, 0.0159f, 0, 0, 60, "500", "2", "562", 561},
    };
    for (const PayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The course is chosen before the run is built, because the run takes its reward from the
        // selection at that time.
        challengeSelection.CurrentChallenge = c.course;
        endRun(c.type, c.km, c.nearMisses, c.hits);
        // Set after the run is built, so coins granted while the scene starts do not count as
        // payout.
        GameStats::CoinCount(1000);
        // The bonus is drawn when the panel opens, so it has to be fixed before that.
        nextTimeBonus(c.bonus);
        openComplete();

        const GameRewardStats& r = *complete.stats;
        EXPECT_EQ(GameRewardStats::instance.get(), complete.stats);
        EXPECT_FLOAT_EQ(r.distanceReward, c.km * 100.f);
        EXPECT_FLOAT_EQ(r.nearmissReward, c.nearMisses * 40.f);
        EXPECT_FLOAT_EQ(r.carHitReward, c.hits * 20.f);
        EXPECT_FLOAT_EQ(r.timereward, static_cast<float>(c.bonus));
        EXPECT_EQ(complete.lvlReward->text, c.level);
        EXPECT_EQ(complete.Distance->text, c.distance);
        EXPECT_EQ(complete.NearMiss->text, std::to_string(c.nearMisses * 40));
        EXPECT_EQ(complete.hitreward->text, std::to_string(c.hits * 20));
        EXPECT_EQ(complete.Timer->text, std::to_string(c.bonus));
        // For 15.9 m the sum is 1.59 + 500 + 60 = 561.59: the text rounds to 562 while the payment
        // stays at 561.
        EXPECT_EQ(complete.totalCoins->text, c.total);
        EXPECT_EQ(GameStats::CoinCount(), 1000 + c.paid);

        // Paid once per panel: later frames and the count-up pay nothing more.
        complete.stats->AnimationText();
        // Longer than the count-up of about 2 s, so its last step is included in the check.
        seconds(2.5);
        EXPECT_EQ(GameStats::CoinCount(), 1000 + c.paid);
    }
}

// There are 40 possible values, so with even draws 400 panels make it very unlikely that either
// end is missed, and both bounds can be checked exactly.
TEST_F(RunRewardsTest, TheTimeBonusIsAWholeNumberFrom60To99) {
    // A run controller has to exist, since without one a panel computes no payout.
    endRun(Gametype::Mission, 0.f, 0, 0);
    Scene& scene = gm->gameObject().scene();
    // Both start outside the range on the wrong side, so the first draw replaces them.
    int lowest = 1000, highest = -1;
    for (int i = 0; i < 400; ++i) {
        GameObject& panel = scene.createObject("panel" + std::to_string(i));
        auto& stats = panel.addComponent<GameRewardStats>();
        // All six lines are wired because a panel that starts beside a run controller writes its
        // breakdown into them.
        for (Handle<Text>* line : {&stats.lvlReward, &stats.Distance, &stats.NearMiss,
                                   &stats.hitreward, &stats.Timer, &stats.totalCoins})
            *line = &scene.createObject("line", &panel.transform()).addComponent<Text>();
        frames(1);
        // The bonus is only meaningful once the component has started, which happens in the frame
        // just run.
        ASSERT_TRUE(stats.started());
        const float bonus = stats.timereward;
        // Converting to int and back changes any value with a fraction, so equality proves a whole
        // number.
        ASSERT_EQ(bonus, static_cast<float>(static_cast<int>(bonus)));
        lowest = std::min(lowest, static_cast<int>(bonus));
        highest = std::max(highest, static_cast<int>(bonus));
    }
    EXPECT_EQ(lowest, 60);
    EXPECT_EQ(highest, 99);
}

TEST_F(RunRewardsTest, WithoutARunControllerNothingIsPaidAndTheTextsStay) {
    frames(1);  // the boot object's first-launch coins
    GameStats::CoinCount(50);
    GameObject& panel = engine().createObject("panel");
    auto& stats = panel.addComponent<GameRewardStats>();
    stats.totalCoins = &engine().createObject("totalCoins").addComponent<Text>();
    stats.totalCoins->text = "-";
    frames(1);
    // The panel still registers itself as the instance; only the payout and the texts are left
    // out.
    EXPECT_EQ(GameRewardStats::instance.get(), &stats);
    EXPECT_EQ(GameStats::CoinCount(), 50);
    EXPECT_EQ(stats.totalCoins->text, "-");
    EXPECT_EQ(stats.totalcoin, 0.f);
}

TEST_F(RunRewardsTest, TheCountUpRunsOnRealTimeAndTicksWithTheTotal) {
    endRun(Gametype::Mission, 2.5f, 3, 2);
    nextTimeBonus(70);
    openComplete();
    sounds->BtnSound = AudioClip::silence("BtnSound", 0.1f);
    // Counted as a difference, so sounds played before the count-up do not matter.
    const int ticksBefore = sounds->audioSource->oneShotCount();

    Time::setTimeScale(0.f);  // the result panel counts up while the game clock stands still
    complete.stats->AnimationText();
    frames(1);
    const int early = std::stoi(complete.totalCoins->text);
    // After one frame the total has left 0 but is far from 980, so the text climbs instead of
    // jumping to its end.
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 980);
    seconds(1.0);
    const int middle = std::stoi(complete.totalCoins->text);
    EXPECT_GT(middle, early);
    EXPECT_LT(middle, 980);
    EXPECT_LT(std::stoi(complete.Distance->text), 250);

    // Together with the earlier waits this is just over 2.1 s, enough for each line to reach its
    // final value.
    seconds(1.1);
    EXPECT_EQ(complete.lvlReward->text, "500");
    EXPECT_EQ(complete.Distance->text, "250");
    EXPECT_EQ(complete.NearMiss->text, "120");
    EXPECT_EQ(complete.hitreward->text, "40");
    EXPECT_EQ(complete.Timer->text, "70");
    EXPECT_EQ(complete.totalCoins->text, "980");
    // One tick per step of the total, about 2 s of 60 frames.
    const int ticks = sounds->audioSource->oneShotCount() - ticksBefore;
    // Two seconds at 60 frames make about 120 steps; the margin allows for a frame more or less at
    // the start and the end.
    EXPECT_GE(ticks, 119);
    EXPECT_LE(ticks, 122);
    EXPECT_EQ(sounds->audioSource->oneShots().back().clip, sounds->BtnSound);
}

TEST_F(RunRewardsTest, TheCountUpsTicksOverlapNoLouderThanOneTick) {
    // A tick each frame outlasts several frames; at full volume the pile of them clipped.
    endRun(Gametype::Mission, 2.5f, 3, 2);
    nextTimeBonus(70);
    openComplete();
    sounds->BtnSound = AudioClip::silence("BtnSound", 0.12f);
    sounds->audioSource->clearRecords();
    complete.stats->AnimationText();
    seconds(1.0);
    const auto& ticks = sounds->audioSource->oneShots();
    ASSERT_GE(ticks.size(), 40u);
    const double frameSeconds = Time::unscaledDeltaTime();
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // What still sounds when tick i starts: it and the ticks started less than a clip ago.
        double sounding = 0.0;
        for (std::size_t k = 0; k <= i; ++k)
            if (static_cast<double>(ticks[i].frame - ticks[k].frame) * frameSeconds < 0.12) sounding += ticks[k].volumeScale;
        EXPECT_LE(sounding, 1.2) << "tick " << i;
        EXPECT_GT(ticks[i].volumeScale, 0.05f) << "tick " << i << " is inaudible";
    }
}

TEST_F(RunRewardsTest, TheDoublingPaysEachHalfCutOnItsOwnOnceAndHidesTheButton) {
    endRun(Gametype::Mission, 0.037f, 0, 0);  // 3.7 + 500 + 60 = 563.7
    GameStats::CoinCount(0);
    nextTimeBonus(60);
    openComplete();
    ASSERT_EQ(GameStats::CoinCount(), 563);

    complete.stats->DoubleRewardBtnClick();
    EXPECT_EQ(ads->Option, 1);
    EXPECT_EQ(rewardedRequests(), 1);
    EXPECT_EQ(GameStats::CoinCount(), 563);  // nothing until the video is granted
    EXPECT_TRUE(on(DoubleRewardBtn));

    // What the ad controller does for a granted code 1.
    GameRewardStats::instance->Double_Reward_fun();
    EXPECT_FLOAT_EQ(complete.stats->doublereward, complete.stats->totalcoin * 2.f);
    EXPECT_EQ(GameStats::CoinCount(), 563 + 564);  // 1127.4 less the 563 already paid
    EXPECT_EQ(complete.totalCoins->text, "1127");
    EXPECT_FALSE(on(DoubleRewardBtn));
    EXPECT_TRUE(log_->contains("Show Rewarded Video Ad..."));

    // A second video, started in the moment between the first one's end and its grant, is
    // granted too: the run stays doubled once.
    GameRewardStats::instance->Double_Reward_fun();
    EXPECT_EQ(GameStats::CoinCount(), 563 + 564);
    EXPECT_EQ(complete.totalCoins->text, "1127");
}

// The doubled total is cut like the first half: 1126.66 in all pays 1126, not 1127.
TEST_F(RunRewardsTest, TheDoubledTotalIsCutTowardZeroToo) {
    endRun(Gametype::Mission, 0.0333f, 0, 0);  // 3.33 + 500 + 60 = 563.33
    GameStats::CoinCount(0);
    nextTimeBonus(60);
    openComplete();
    ASSERT_EQ(GameStats::CoinCount(), 563);
    GameRewardStats::instance->Double_Reward_fun();
    EXPECT_EQ(GameStats::CoinCount(), 1126);
    EXPECT_EQ(complete.totalCoins->text, "1127");  // shown to the nearest coin
}

// A distance of 4.2 km gives 420 + 500 + 60 = 980 coins. Starting 1500 below the limit, the payout
// leaves 520 of room, so the doubling's further 980 is cut to those 520.
TEST_F(RunRewardsTest, ABalanceNearTheLimitStopsAtItThroughPayoutAndDoubling) {
    constexpr int kMax = 2'147'483'647;
    struct Case {
        const char* name;
        int before;
        float km;       // with a level reward of 500 and a time bonus of 60
        int afterPay;
        int afterDouble;
    };
    const Case cases[] = {
        // 2,147,483,000 + 980 would wrap to a negative balance.
        {"payout passes the limit", 2'147'483'000, 4.2f, kMax, kMax},
        {"doubling passes the limit", kMax - 1500, 4.2f, kMax - 1500 + 980, kMax},
        {"lands on the limit", kMax - 980, 4.2f, kMax, kMax},
        // A distance no run reaches still pays no more than the limit.
        {"absurd distance", 0, 1e30f, kMax, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endRun(Gametype::Mission, c.km, 0, 0);
        GameStats::CoinCount(c.before);
        nextTimeBonus(60);
        openComplete();
        EXPECT_EQ(GameStats::CoinCount(), c.afterPay);
        GameRewardStats::instance->Double_Reward_fun();
        EXPECT_EQ(GameStats::CoinCount(), c.afterDouble);
    }
}

TEST(GameStatsTest, SaturatedAddStaysWithinTheStoredRange) {
    // The minimum is written this way because 2147483648 does not fit an int, so negating that
    // literal would not give an int.
    constexpr int kMax = 2'147'483'647, kMin = -kMax - 1;
    EXPECT_EQ(GameStats::saturatedAdd(5, 7), 12);
    EXPECT_EQ(GameStats::saturatedAdd(kMax - 1, 5), kMax);
    EXPECT_EQ(GameStats::saturatedAdd(kMin + 1, -5), kMin);
    // The second operand is 64 bits wide and the sum still fits there, so the clamp works on a
    // true result rather than a wrapped one.
    EXPECT_EQ(GameStats::saturatedAdd(-5, 9'000'000'000'000'000'000LL), kMax);
    EXPECT_EQ(GameStats::saturatedAdd(5, -9'000'000'000'000'000'000LL), kMin);
    EXPECT_EQ(GameStats::wholeCoins(123.9f), 123);
    EXPECT_EQ(GameStats::wholeCoins(-123.9f), -123);
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so wholeCoins has
    // to deal with these values before any cast. NaN counts as no coins.
    EXPECT_EQ(GameStats::wholeCoins(std::numeric_limits<float>::quiet_NaN()), 0);
    // The two functions are chained as a payment needs them: an infinite amount ends at the limit
    // instead of wrapping.
    EXPECT_EQ(GameStats::saturatedAdd(0, GameStats::wholeCoins(std::numeric_limits<float>::infinity())), kMax);
    EXPECT_EQ(GameStats::saturatedAdd(0, GameStats::wholeCoins(-3e38f)), kMin);
}

TEST_F(RunRewardsTest, TheFailPanelPaysAFailedRunButNeverDoublesIt) {
    challengeSelection.CurrentChallenge = 1;
    endRun(Gametype::infinite, 2.f, 4, 3);
    GameStats::CoinCount(0);
    nextTimeBonus(80);
    openFail();
    EXPECT_EQ(GameRewardStats::instance.get(), fail.stats);
    EXPECT_EQ(fail.totalCoins->text, "2000");  // 200 + 160 + 1500 + 60 + 80
    EXPECT_EQ(GameStats::CoinCount(), 2000);

    // The fail panel is the current instance, so this is the call a granted doubling video would
    // make. It returns without paying, changing the text or logging the reward message.
    GameRewardStats::instance->Double_Reward_fun();
    EXPECT_EQ(GameStats::CoinCount(), 2000);
    EXPECT_EQ(fail.totalCoins->text, "2000");
    EXPECT_FALSE(log_->contains("Show Rewarded Video Ad..."));
}

// The doubling through the ad controller and a test network: videos load in 0.5 s and play 1 s.
class VideoRewardTest : public ResultsFixture {
protected:
    VideoRewardTest() { VorpexAdController::setNetwork(&net); }
    // Detaches the controller before the member net is destroyed, which happens right after this
    // body.
    ~VideoRewardTest() override { VorpexAdController::setNetwork(nullptr); }

    TestAdNetwork net{{true, 0.5, 1.0, TestAdNetworkConfig::Failure::None, true}};
};

// Here the ad controller itself calls the doubling, guided by the code the button stored. One
// second after the click the video is not yet earned; by two seconds it is, and 980 becomes 1960.
TEST_F(VideoRewardTest, AWatchedDoublingVideoPaysTheSecondHalfAndShowsTheRewardPanel) {
    seconds(1.5);  // the controller starts up and loads a video
    ASSERT_TRUE(net.isRewardedReady());
    endRun(Gametype::Mission, 2.5f, 3, 2);
    GameStats::CoinCount(0);
    nextTimeBonus(70);
    openComplete();
    ASSERT_EQ(GameStats::CoinCount(), 980);

    complete.stats->DoubleRewardBtnClick();
    seconds(1.0);
    EXPECT_EQ(GameStats::CoinCount(), 980);  // nothing before the video has been earned
    seconds(1.0);
    EXPECT_EQ(GameStats::CoinCount(), 1960);
    EXPECT_EQ(complete.totalCoins->text, "1960");
    EXPECT_FALSE(on(DoubleRewardBtn));
    EXPECT_TRUE(on(completeRewardPanel));
}

}  // namespace
}  // namespace rb::game::test
