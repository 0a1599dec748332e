#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// Searches from the end, so whatever was printed before the summary does not matter. With no line
// starting with '{' the result is a null value, which the caller can test for.
nlohmann::json lastJsonLine(const std::string& out) {
    const auto ls = lines(out);
    for (auto it = ls.rbegin(); it != ls.rend(); ++it)
        if (!it->empty() && it->front() == '{') return nlohmann::json::parse(*it);
    return {};
}

TEST(AutoplayE2E, MissionZeroIsDrivenFromItsBriefingToTheFinish) {
    ScratchDir dir;
    const std::string L = dir / "run.log";
    // A fixed seed: the traffic, and so the run, is the same every time.
    Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--seed", "1", "--autoplay", "mission:0",
                          "--seconds", "300", "--log", L},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = lastJsonLine(r.out);
    ASSERT_FALSE(j.is_null()) << r.out;
    for (const char* key : {"plan", "gametype", "mode", "outcome", "distance_km", "near_misses", "hits", "hearts_left",
                            "revives", "nitro_pickups", "nitro_uses", "hit_award", "level_reward", "time_bonus",
                            "coins_paid", "coins_before", "coins_after", "max_speed", "game_seconds", "frames"})
        EXPECT_TRUE(j.contains(key)) << key;
    EXPECT_EQ(j["plan"], "mission:0");
    EXPECT_EQ(j["gametype"], "Mission");
    EXPECT_EQ(j["outcome"], "complete");
    const auto catalogue = nlohmann::json::parse(readAll(std::string(RB_TEST_DATA_DIR) + "/catalogue.json"));
    const double km = catalogue["missions"][0]["distance"].get<double>() / 1000.0;
    // The road driven, lane changes included: the finish line and a little past it.
    EXPECT_GE(j["distance_km"].get<double>(), km);
    // Together with the check above this accepts km to 1.05 km: a distance of 2000 in the
    // catalogue would pass from 2.0 to 2.1.
    EXPECT_NEAR(j["distance_km"].get<double>(), km, 0.05 * km);
    // The first car at its top speed at least (more under nitro).
    EXPECT_GE(j["max_speed"].get<double>(), catalogue["cars"][0]["topSpeed"].get<double>());

    const std::string log = readAll(L);
    std::size_t count = 0;
    // Counts every occurrence, since a single find would not notice an intro skipped twice.
    for (std::size_t at = log.find("SkipIntro..........."); at != std::string::npos;
         at = log.find("SkipIntro...........", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_NE(log.find("Scene \"GamePlay\" loaded"), std::string::npos);
}

TEST(AutoplayE2E, ARunningClockEndsAMissionThatIsTooLong) {
    ScratchDir dir;
    const fs::path data = dir.path() / "data";
    fs::copy(RB_TEST_DATA_DIR, data, fs::copy_options::recursive);
    auto catalogue = nlohmann::json::parse(readAll(data / "catalogue.json"));
    // Five seconds for 50000, that is 50 km: the goal is out of reach, so the clock has to end the
    // run long before the 300 s limit.
    catalogue["missions"][0]["time"] = 5;
    catalogue["missions"][0]["timed"] = true;
    catalogue["missions"][0]["distance"] = 50000;
    std::ofstream(data / "catalogue.json") << catalogue.dump(1);

    Result r = roadblaze({"--headless", "--data", data.string(), "--profile", dir / "p.sqlite3", "--autoplay",
                          "mission:0", "--seconds", "300"},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = lastJsonLine(r.out);
    EXPECT_EQ(j["outcome"], "failed");
    EXPECT_NEAR(j["game_seconds"].get<double>(), 5.0, 0.5);
    EXPECT_LT(j["distance_km"].get<double>(), 2.0);
}

// The careful bot presses the nitro button every frame while the gauge holds any nitro, paused
// or not; the script's presses on the pause panel and its settings must still land meanwhile.
TEST(AutoplayE2E, AScriptWorksThePausePanelWhileTheBotHoldsTheNitroButton) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    const std::string S = dir / "pause.jsonl";
    std::ofstream(S) << R"({"t":25,"click":"PasueBtnClick"})" "\n"
                        R"({"t":27,"click":"SettingButton"})" "\n"
                        R"({"t":28,"slide":"Music","to":0.3})" "\n"
                        R"({"t":29,"click":"SettingsPanel/ControlSet_1"})" "\n"
                        R"({"t":30,"click":"SaveSettings"})" "\n";
    Result r = roadblaze({"--headless", "--profile", P, "--seed", "1", "--autoplay", "free", "--script", S,
                          "--seconds", "31"},
                         dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The run stays paused to the end: nitro left in the gauge is what the bot pressed for.
    const auto j = lastJsonLine(r.out);
    ASSERT_GT(j["nitro_pickups"].get<int>(), j["nitro_uses"].get<int>()) << r.out;
    EXPECT_EQ(sqlite(P, "select value from prefs where key='ControlSelection'", dir), "1");
    EXPECT_NEAR(std::stod(sqlite(P, "select value from prefs where key='Music'", dir)), 0.3, 0.01);
}

TEST(AutoplayE2E, BadPlansAreRejected) {
    ScratchDir dir;
    for (const char* plan : {"mission", "mission:x", "mission:999", "challenge:3", "endless", "free:1", "garage:5", "garage"}) {
        Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--autoplay", plan}, dir);
        EXPECT_EQ(r.exitCode, 2) << plan;
        EXPECT_NE(r.err.find("--autoplay"), std::string::npos) << r.err;
        // The profile path is the same for each plan, so one created by mistake fails this check
        // for the later plans too.
        EXPECT_FALSE(fs::exists(dir / "p.sqlite3")) << plan;
    }
    Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--autoplay", "free", "--bot", "wild"}, dir);
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
}  // namespace rb::test
