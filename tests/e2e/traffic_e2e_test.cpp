/*
 * Runs the game binary headless with a bot driving and checks the JSON summary it prints, plus the
 * log in one case. Each test has its own scratch directory for the profile, and the seed is fixed
 * at 1. The exit code is asserted before the summary is parsed, so a crashed run reports its error
 * output instead of a parse failure.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace rb::test {
namespace {

// Searches from the end, so the last line that opens with a brace wins. The empty check must come
// first, because front() on an empty string is undefined. With no such line the result is a null
// JSON value.
nlohmann::json summaryOf(const Result& r) {
    const auto ls = lines(r.out);
    for (auto it = ls.rbegin(); it != ls.rend(); ++it)
        if (!it->empty() && it->front() == '{') return nlohmann::json::parse(*it);
    return {};
}

std::size_t countOf(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character past each match's start, so overlapping matches count too:
    // "aa" is found three times in "aaaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(TrafficE2E, CarefulBotWeavesThroughOneWayTrafficUsingNitro) {
    ScratchDir dir;
    Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--autoplay", "endless-oneway", "--seconds",
                          "120", "--seed", "1"},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    EXPECT_EQ(j["gametype"], "infinite");
    EXPECT_EQ(j["mode"], "OneWay");
    EXPECT_GE(j["near_misses"].get<int>(), 5);
    EXPECT_GE(j["nitro_uses"].get<int>(), 1);
    // One pickup with two uses would fail here: nitro may be left over, but not spent without
    // being collected.
    EXPECT_GE(j["nitro_pickups"].get<int>(), j["nitro_uses"].get<int>());
    EXPECT_GE(j["hearts_left"].get<int>(), 2);  // at most one heart lost
}

TEST(TrafficE2E, RecklessBotInTwoWayTrafficLosesEveryHeartAndTheRevive) {
    ScratchDir dir;
    const std::string L = dir / "run.log";
    Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--autoplay", "endless-twoway", "--bot",
                          "reckless", "--seconds", "120", "--seed", "1", "--log", L},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    EXPECT_EQ(j["mode"], "TwoWay");
    EXPECT_EQ(j["outcome"], "failed");
    EXPECT_EQ(j["hearts_left"].get<int>(), 0);
    EXPECT_GT(j["hits"].get<int>(), 0);
    const std::string log = readAll(L);
    EXPECT_EQ(countOf(log, "Revive offer opened"), 1u);
    // Nobody can watch a video here: the offer runs out instead.
    EXPECT_EQ(countOf(log, "The reward ad earned"), 0u);
}

// Every heart goes with a hit, also one taken while the car still slows from the hit before.
TEST(TrafficE2E, TheReportCountsEveryHitThatCostAHeart) {
    ScratchDir dir;
    Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--autoplay", "challenge:0", "--bot",
                          "reckless", "--seconds", "120", "--seed", "1"},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    ASSERT_EQ(j["outcome"], "failed");
    // A lower bound, not an equality: no hearts left needs at least 3 hits, one left at least 2,
    // and further hits still pass.
    EXPECT_GE(j["hits"].get<int>(), 3 - j["hearts_left"].get<int>()) << r.out;
}

TEST(TrafficE2E, FreeModeNeverEndsHoweverOftenTheCarCrashes) {
    ScratchDir dir;
    Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--autoplay", "free", "--bot", "reckless",
                          "--seconds", "60", "--seed", "1"},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    EXPECT_EQ(j["gametype"], "freeMode");
    EXPECT_EQ(j["outcome"], "time-up");
    // Without a hit, the full hearts checked next would prove nothing.
    EXPECT_GT(j["hits"].get<int>(), 0);
    EXPECT_EQ(j["hearts_left"].get<int>(), 3);
}

// The car model is out of view from the cockpit, not out of the road: the traffic still hits it.
TEST(TrafficE2E, ARecklessRunFromTheCockpitFailsOnItsHitsAsFromBehindTheCar) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    // This short run creates the profile and its prefs table, which the insert below needs; the
    // main run then reads the same file.
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir).exitCode, 0);
    sqlite(P, "insert or replace into prefs(key, kind, value) values('cameraCounter', 'int', 2)", dir);
    Result r = roadblaze({"--headless", "--profile", P, "--autoplay", "endless-oneway", "--bot", "reckless",
                          "--seconds", "120", "--seed", "1"},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    EXPECT_EQ(j["outcome"], "failed") << r.out;
    EXPECT_GE(j["hits"].get<int>(), 3) << r.out;
}

}  // namespace
}  // namespace rb::test
