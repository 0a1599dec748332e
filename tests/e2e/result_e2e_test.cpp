/*
 * Plays whole runs through the game binary in headless mode with the autoplay bot, then checks
 * what the result panel did. Each test makes its own scratch directory, so its profile starts new,
 * and asserts a zero exit code before it looks at anything else. The evidence comes from the JSON
 * summary on standard output, the prefs table in the profile and, for the revive tests, the log.
 * The expected payout is worked out again from the summary's own figures and compared with the
 * coins the run reports.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// Searches from the end, so the last line that opens with a brace wins over earlier output. Gives
// a null value when there is no such line.
nlohmann::json summaryOf(const Result& r) {
    const auto ls = lines(r.out);
    for (auto it = ls.rbegin(); it != ls.rend(); ++it)
        if (!it->empty() && it->front() == '{') return nlohmann::json::parse(*it);
    return {};
}

// The shipped settings with the desktop test ad network that always fills.
std::string testAdSettings(const ScratchDir& dir) {
    auto s = nlohmann::json::parse(readAll(std::string(RB_TEST_DATA_DIR) + "/settings.json"));
    s["adNetwork"] = "test";
    // Just these two keys of the group change; whatever else the shipped testNetwork holds stays
    // in force.
    s["testNetwork"]["fill"] = true;
    s["testNetwork"]["failure"] = "none";
    const std::string path = dir / "settings.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is handed to the binary.
    std::ofstream(path) << s.dump(1);
    return path;
}

// The payout the result panel makes, cut toward zero.
long long payout(const nlohmann::json& j) {
    // For example 2.345 km, 3 near misses, a level reward of 500, 2 hits and a time bonus of 70
    // make 234.5 + 120 + 500 + 40 + 70 = 964.5, which the cast cuts to 964.
    const double sum = j["distance_km"].get<double>() * 100 + j["near_misses"].get<int>() * 40 +
                       j["level_reward"].get<int>() + j["hit_award"].get<int>() * 20 + j["time_bonus"].get<int>();
    return static_cast<long long>(sum);
}

TEST(ResultE2E, AFinishedMissionPaysIntoTheProfileAndAdvancesIt) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    Result r = roadblaze({"--headless", "--profile", P, "--seed", "1", "--autoplay", "mission:0"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    EXPECT_EQ(j["outcome"], "complete");
    EXPECT_EQ(j["coins_before"].get<int>(), 5000);
    EXPECT_EQ(j["coins_after"].get<int>() - j["coins_before"].get<int>(), j["coins_paid"].get<int>());
    EXPECT_GE(j["time_bonus"].get<int>(), 60);
    EXPECT_LE(j["time_bonus"].get<int>(), 99);
    // The distance in the report is rounded to metres; the panel cut the exact sum.
    EXPECT_NEAR(j["coins_paid"].get<long long>(), payout(j), 1);
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), std::to_string(j["coins_after"].get<int>()));
    // Finishing mission 0 selects mission 1 and also moves the lock up to it.
    EXPECT_EQ(sqlite(P, "select value from prefs where key='currentLevel'", dir), "1");
    EXPECT_EQ(sqlite(P, "select value from prefs where key='ChallengeLevelLock'", dir), "1");
    // Two columns come back joined by a bar, so this checks the stored kind as well as the value.
    EXPECT_EQ(sqlite(P, "select kind, value from prefs where key='Mode'", dir), "text|Mission");
}

TEST(ResultE2E, AClockRunningOutUnderTheFinishBannerLeavesTheRunCompleteAndPaidOnce) {
    ScratchDir dir;
    const std::vector<std::string> run = {"--headless", "--autoplay", "mission:0", "--seed", "1"};
    // Takes the arguments by value, so the shared list stays as it is and each run gets a new
    // profile. With the same seed, the time measured in the first run holds for the second.
    auto withProfile = [&](std::vector<std::string> args, const std::string& profile) {
        args.insert(args.end(), {"--profile", profile});
        return args;
    };
    // How long the run takes to its complete panel, which opens 2 s after the finish.
    Result untimed = roadblaze(withProfile(run, dir / "a.sqlite3"), dir);
    ASSERT_EQ(untimed.exitCode, 0) << untimed.err;
    const double toPanel = summaryOf(untimed)["game_seconds"].get<double>();

    // The same mission with a clock that runs out one second into the banner.
    fs::copy(RB_TEST_DATA_DIR, dir / "data", fs::copy_options::recursive);
    auto cat = nlohmann::json::parse(readAll(dir / "data/catalogue.json"));
    cat["missions"][0]["timed"] = true;
    // If the panel opened at 90 s, the finish was at 88 s and this clock runs out at 89 s: after
    // the finish, but before the panel.
    cat["missions"][0]["time"] = toPanel - 1.0;
    std::ofstream(dir / "data/catalogue.json") << cat.dump(1);
    const std::string P = dir / "b.sqlite3";
    auto args = withProfile(run, P);
    args.insert(args.end(), {"--data", dir / "data"});
    Result timed = roadblaze(args, dir);
    ASSERT_EQ(timed.exitCode, 0) << timed.err;
    const auto j = summaryOf(timed);
    EXPECT_EQ(j["outcome"], "complete");
    // Rounding to metres shifts the distance by at most 0.0005 km, or 0.05 coin, so the cut sum
    // can differ by one at most.
    EXPECT_NEAR(j["coins_paid"].get<long long>(), payout(j), 1);
    // A second payment would make the balance grow by more than the amount reported as paid.
    EXPECT_EQ(j["coins_after"].get<int>() - j["coins_before"].get<int>(), j["coins_paid"].get<int>());
    EXPECT_EQ(sqlite(P, "select value from prefs where key='currentLevel'", dir), "1");
}

TEST(ResultE2E, WithAVideoAtHandTheBotDoublesThePayout) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    Result r = roadblaze(
        {"--headless", "--settings", testAdSettings(dir), "--profile", P, "--seed", "1", "--autoplay", "mission:0"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    EXPECT_EQ(j["outcome"], "complete");
    EXPECT_EQ(j["coins_after"].get<int>() - j["coins_before"].get<int>(), j["coins_paid"].get<int>());
    const long long single = payout(j);
    // The recomputed single payout may be off by one, which doubling turns into two. Doubling
    // before the cut can add one more: 964.5 gives 1929, while 2 * 964 is 1928.
    EXPECT_NEAR(j["coins_paid"].get<long long>(), 2 * single, 3);
    EXPECT_EQ(sqlite(P, "select value from prefs where key='Mode'", dir), "Mission");
}

TEST(ResultE2E, AWatchedVideoRevivesTheRunAndTheFailPanelStillPays) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3", L = dir / "run.log";
    Result r = roadblaze({"--headless", "--settings", testAdSettings(dir), "--profile", P, "--autoplay",
                          "endless-oneway", "--bot", "reckless", "--seed", "1", "--log", L},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    EXPECT_NE(readAll(L).find("The reward ad earned......."), std::string::npos);
    // The video buys exactly one revive, and the run still ends as failed, so the coins checked
    // below come from a run that was both revived and lost.
    EXPECT_EQ(j["revives"].get<int>(), 1);
    EXPECT_EQ(j["outcome"], "failed");
    EXPECT_GT(j["coins_paid"].get<int>(), 0);
    EXPECT_EQ(j["coins_after"].get<int>() - j["coins_before"].get<int>(), j["coins_paid"].get<int>());
    EXPECT_EQ(sqlite(P, "select value from prefs where key='Mode'", dir), "Endless");
}

TEST(ResultE2E, WithoutAnAdNetworkTheReviveIsDeclinedAndTheRunFails) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3", L = dir / "run.log";
    Result r = roadblaze({"--headless", "--profile", P, "--autoplay", "endless-oneway", "--bot", "reckless", "--seed",
                          "1", "--log", L},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    const std::string log = readAll(L);
    EXPECT_EQ(j["outcome"], "failed");
    EXPECT_EQ(j["revives"].get<int>(), 0);
    // Leaves out the trailing dots that the test above looks for, so any line with this wording
    // fails the check.
    EXPECT_EQ(log.find("The reward ad earned"), std::string::npos);
    // Shows that a video was asked for and was not there; zero revives alone would also fit a run
    // that never got as far as asking.
    EXPECT_NE(log.find("The reward ad has not been loaded."), std::string::npos);
    EXPECT_EQ(sqlite(P, "select value from prefs where key='Mode'", dir), "Endless");
}

}  // namespace
}  // namespace rb::test
