// The menus through the binary: autoplay reaching runs and the garage through the menu's own
// buttons, and scripts for the settings, the exit and the coin videos, read back from the profile.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"
#include "support/virtual_display.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

nlohmann::json lastJsonLine(const std::string& out) {
    const auto ls = lines(out);
    for (auto it = ls.rbegin(); it != ls.rend(); ++it)
        if (!it->empty() && it->front() == '{') return nlohmann::json::parse(*it);
    return {};
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

nlohmann::json catalogue() { return nlohmann::json::parse(readAll(std::string(RB_TEST_DATA_DIR) + "/catalogue.json")); }

class MenuE2E : public ::testing::Test {
protected:
    ScratchDir dir;  // first: the paths below are in it
    std::string P = dir / "p.sqlite3";
    std::string L = dir / "run.log";

    Result run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--profile", P, "--log", L});
        // The same traffic every time, unless the test picks its own seed.
        if (std::find(args.begin(), args.end(), "--seed") == args.end()) args.insert(args.end(), {"--seed", "1"});
        return roadblaze(args, dir);
    }
    // A profile that has booted once, with these keys stored on top.
    void profileWith(const std::vector<std::pair<std::string, int>>& ints) {
        ASSERT_EQ(run({"--frames", "2"}).exitCode, 0);
        std::string sql;
        for (const auto& [k, v] : ints)
            sql += "insert or replace into prefs(key, kind, value) values('" + k + "', 'int', " + std::to_string(v) + ");";
        sqlite(P, sql, dir);
    }
    std::string key(const std::string& k) { return sqlite(P, "select value from prefs where key='" + k + "'", dir); }
    std::string script(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // The test ad network: quick to load, with one-second videos unless told otherwise.
    std::string adSettings(double loadDelay = 0.5, double videoLength = 1) {
        auto s = nlohmann::json::parse(readAll(std::string(RB_TEST_DATA_DIR) + "/settings.json"));
        s["adNetwork"] = "test";
        s["testNetwork"] = {{"fill", true},
                            {"loadDelaySeconds", loadDelay},
                            {"videoLengthSeconds", videoLength},
                            {"failure", "none"}};
        std::ofstream(dir / "ads.json") << s.dump();
        return dir / "ads.json";
    }
    // A small window on the test ad network (a display must be up).
    Result windowed(const std::string& settings, std::vector<std::string> more) {
        std::vector<std::string> args{"--profile", P,     "--log",    L,     "--seed",     "1",
                                      "--width",   "400", "--height", "300", "--settings", settings};
        args.insert(args.end(), more.begin(), more.end());
        return roadblaze(args, dir);
    }
};

TEST_F(MenuE2E, ALockedMissionIsOneClearLineAndNoRun) {
    Result r = run({"--autoplay", "mission:3", "--seconds", "60"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(lastJsonLine(r.out).is_null()) << r.out;
    const std::string log = readAll(L);
    EXPECT_EQ(count(log, "mission 3 is locked"), 1u) << log;
    EXPECT_EQ(count(log, "Scene \"GamePlay\" loaded"), 0u);
    // It looked at the list: through the garage (the first play presses would start mission 0).
    EXPECT_NE(log.find("press ModePanel/CareerModeButton"), std::string::npos);
}

TEST_F(MenuE2E, AnOpenMissionIsChosenInTheListAndPlayed) {
    profileWith({{"ChallengeLevelLock", 3}});
    Result r = run({"--autoplay", "mission:3", "--seconds", "300"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = lastJsonLine(r.out);
    EXPECT_EQ(j["outcome"], "complete");
    const double km = catalogue()["missions"][3]["distance"].get<double>() / 1000.0;
    EXPECT_NEAR(j["distance_km"].get<double>(), km, 0.05 * km);
    const std::string log = readAll(L);
    EXPECT_NE(log.find("press OnMissionSelect_3"), std::string::npos);
    EXPECT_NE(log.find("press MissionLevelsPanel/NextScene"), std::string::npos);
    // Completing the frontier mission opens the next one.
    EXPECT_EQ(key("ChallengeLevelLock"), "4");
}

TEST_F(MenuE2E, AMissionFarDownTheListIsSwipedIntoView) {
    profileWith({{"ChallengeLevelLock", 23}, {"Initt", 2}});
    Result r = run({"--autoplay", "mission:20", "--seconds", "15"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(lastJsonLine(r.out)["gametype"], "Mission");
    const std::string log = readAll(L);
    EXPECT_GT(count(log, "swipe towards OnMissionSelect_20"), 1u);
    EXPECT_NE(log.find("press OnMissionSelect_20"), std::string::npos);
    EXPECT_EQ(key("currentLevel"), "20");
}

TEST_F(MenuE2E, TheGarageBuysACarThatTheNextRunDrives) {
    const auto cars = catalogue()["cars"];
    Result r = run({"--autoplay", "garage:1", "--seconds", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = lastJsonLine(r.out);
    EXPECT_EQ(j["outcome"], "bought");
    EXPECT_EQ(j["coins"], 5000 - cars[1]["price"].get<int>());
    EXPECT_EQ(j["owned"], nlohmann::json::parse("[true,true,false,false,false]"));
    EXPECT_EQ(j["current_car"], 1);
    EXPECT_EQ(key("UnlockCar1"), "1");
    EXPECT_EQ(key("CurrentCar"), "1");
    EXPECT_EQ(key("CoinCount"), std::to_string(5000 - cars[1]["price"].get<int>()));

    Result drive = run({"--autoplay", "endless-oneway", "--seconds", "20", "--seed", "1"});
    ASSERT_EQ(drive.exitCode, 0) << drive.err;
    const auto d = lastJsonLine(drive.out);
    const double top = cars[1]["topSpeed"].get<double>();
    // Its own top speed bounds the run; only nitro lifts it above.
    if (d["nitro_uses"] == 0)
        EXPECT_NEAR(d["max_speed"].get<double>(), top, 0.5);
    else
        EXPECT_GE(d["max_speed"].get<double>(), top);
}

TEST_F(MenuE2E, AGemCarOnAFreshProfileShowsTheNoticeAndChangesNothing) {
    Result r = run({"--autoplay", "garage:3", "--seconds", "30"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = lastJsonLine(r.out);
    EXPECT_EQ(j["outcome"], "not-enough-gems");
    EXPECT_EQ(j["notice"], "notEnoughGemsPanel");
    EXPECT_EQ(j["owned"], nlohmann::json::parse("[true,false,false,false,false]"));
    EXPECT_EQ(key("CoinCount"), "5000");
    EXPECT_EQ(key("GemsCount"), "");
    EXPECT_EQ(key("UnlockCar3"), "");
    EXPECT_EQ(key("CurrentCar"), "");
}

TEST_F(MenuE2E, CarVideosUnlockACarWhenTheNetworkFills) {
    Result r = run({"--settings", adSettings(), "--autoplay", "garage:2", "--seconds", "120"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = lastJsonLine(r.out);
    EXPECT_EQ(j["outcome"], "videos");
    EXPECT_EQ(j["videos"], catalogue()["cars"][2]["videos"]);
    EXPECT_EQ(j["coins"], 5000);  // no coins spent
    EXPECT_EQ(j["current_car"], 2);
    EXPECT_EQ(key("UnlockCar2"), "1");
    EXPECT_EQ(key("CarCounter2"), "0");
}

// On screen a test ad waits for its close button once its video is over, as a phone's does, and
// the bot closes each one as a player would.
TEST_F(MenuE2E, InAWindowEachCarVideoWaitsForItsCloseButton) {
    VirtualDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    Result r = windowed(adSettings(0.1, 0.3), {"--autoplay", "garage:2", "--seconds", "60"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = lastJsonLine(r.out);
    EXPECT_EQ(j["outcome"], "videos");
    const int videos = catalogue()["cars"][2]["videos"].get<int>();
    EXPECT_EQ(j["videos"], videos);
    EXPECT_EQ(key("UnlockCar2"), "1");
    const std::string log = readAll(L);
    EXPECT_EQ(count(log, "Autoplay: press TestAdClose"), static_cast<std::size_t>(videos)) << log;
    EXPECT_EQ(count(log, "The reward ad closed."), static_cast<std::size_t>(videos));
}

// An interstitial that comes up over a driven run (the fourth counted press is the pause panel's
// RESUME here) takes the player away as a phone's ad does: the run pauses under it.
TEST_F(MenuE2E, InAWindowARunPausesUnderAnAdThatComesUpOverIt) {
    VirtualDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    profileWith({{"Initt", 2}});  // PLAY, MISSIONS and the list's PLAY are three counted presses
    Result r = windowed(adSettings(0.1, 0.5),
                        {"--autoplay", "mission:0", "--seconds", "11", "--script",
                         script("resume.jsonl", "{\"t\":7,\"click\":\"PasueBtnClick\"}\n"
                                                "{\"t\":8.5,\"click\":\"ResumeBtn\"}\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = readAll(L);
    const auto resumed = log.find("Script: click ResumeBtn");
    ASSERT_NE(resumed, std::string::npos) << log;
    const auto shown = log.find("The interstitial ad is shown.", resumed);
    ASSERT_NE(shown, std::string::npos) << log;
    const auto closed = log.find("The interstitial ad closed.", shown);
    ASSERT_NE(closed, std::string::npos) << log;
    // The pause panel opens again under the ad: its settings log their values as they come up.
    const auto paused = log.find("Music Slider Value =", shown);
    EXPECT_LT(paused, closed) << log;
}

// The fourth counted press is the pause panel's RESTART: the next run loads under the ad it
// brought up, and waits on its pause panel rather than driving on unseen until the ad goes.
TEST_F(MenuE2E, InAWindowARunThatStartsUnderAnAdWaitsOnItsPausePanel) {
    VirtualDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    profileWith({{"Initt", 2}});  // PLAY, ENDLESS and CONTINUE are three counted presses
    Result r = windowed(adSettings(0.1, 5),  // still up when the restarted run begins
                        {"--autoplay", "endless-oneway", "--seconds", "19", "--script",
                         script("restart.jsonl", "{\"t\":8,\"click\":\"PasueBtnClick\"}\n"
                                                 "{\"t\":10,\"click\":\"ReStartCallBack\"}\n")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = readAll(L);
    const auto restart = log.find("Script: click ReStartCallBack");
    ASSERT_NE(restart, std::string::npos) << log;
    const auto shown = log.find("The interstitial ad is shown.", restart);
    const auto loaded = log.find("Scene \"GamePlay\" loaded", restart);
    const auto closed = log.find("The interstitial ad closed.", restart);
    ASSERT_NE(shown, std::string::npos) << log;
    ASSERT_NE(closed, std::string::npos) << log;
    ASSERT_LT(loaded, closed) << "the ad went before the run began: nothing to see here\n" << log;
    const auto paused = log.find("Music Slider Value =", loaded);
    EXPECT_LT(paused, closed) << log;
}

TEST_F(MenuE2E, SettingsSlidersAndTheSchemeAreStoredAndTheNextRunSteersByIt) {
    ASSERT_EQ(run({"--seconds", "6", "--script", script("set.jsonl", R"({"t":2.5,"click":"SettingButton"}
{"t":3.0,"slide":"Music","to":0.3}
{"t":3.2,"slide":"SFX","to":0.2}
{"t":3.4,"slide":"Nos","to":0.9}
{"t":3.6,"slide":"Pickups","to":0.1}
{"t":3.8,"click":"ControlSet_2"}
{"t":4.0,"click":"SaveSettings"}
)")}).exitCode, 0);
    EXPECT_NEAR(std::stod(key("Music")), 0.3, 0.01);
    EXPECT_NEAR(std::stod(key("Sound")), 0.2, 0.01);
    EXPECT_NEAR(std::stod(key("Nos")), 0.9, 0.01);
    EXPECT_NEAR(std::stod(key("pickups")), 0.1, 0.01);
    EXPECT_EQ(key("ControlSelection"), "2");

    Result drive = run({"--autoplay", "mission:0", "--seconds", "300"});
    ASSERT_EQ(drive.exitCode, 0) << drive.err;
    EXPECT_EQ(lastJsonLine(drive.out)["outcome"], "complete");
    EXPECT_NE(readAll(L).find("steering with the tilt controls"), std::string::npos);

    // Reset gives the four first values back and leaves the scheme.
    ASSERT_EQ(run({"--seconds", "4", "--script", script("reset.jsonl", R"({"t":2.5,"click":"SettingButton"}
{"t":3.0,"click":"ResetButton"}
)")}).exitCode, 0);
    EXPECT_NEAR(std::stod(key("Music")), 0.65, 1e-6);
    EXPECT_NEAR(std::stod(key("Sound")), 0.4, 1e-6);
    EXPECT_NEAR(std::stod(key("Nos")), 0.5, 1e-6);
    EXPECT_NEAR(std::stod(key("pickups")), 0.5, 1e-6);
    EXPECT_EQ(key("ControlSelection"), "2");
}

TEST_F(MenuE2E, BackOnTheHomePanelOpensTheExitPanelAfterASecondAndYesQuits) {
    // Half a second after the key the panel is not there yet.
    Result early = run({"--seconds", "10", "--script", script("early.jsonl", R"({"t":2.5,"key":"Escape","down":true}
{"t":2.6,"key":"Escape","down":false}
{"t":3.0,"click":"ExitGameButton"}
)")});
    EXPECT_EQ(early.exitCode, 1);
    EXPECT_NE(early.err.find("no active button named \"ExitGameButton\""), std::string::npos) << early.err;

    fs::remove(P);
    Result quit = run({"--seconds", "10", "--script", script("quit.jsonl", R"({"t":2.5,"key":"Escape","down":true}
{"t":2.6,"key":"Escape","down":false}
{"t":3.7,"click":"ExitGameButton"}
)")});
    EXPECT_EQ(quit.exitCode, 0) << quit.err;
    EXPECT_NE(quit.err.find("(3.7"), std::string::npos) << quit.err;  // it ended there, not at 10 s
    EXPECT_EQ(key("GarageCount"), "0");  // written and flushed on the way out
}

TEST_F(MenuE2E, CoinVideosPayOneThousandOrTwoThousand) {
    const std::string ads = adSettings();
    for (auto [button, paid] : {std::pair{"RewardedAd500Coins", 1000}, {"RewardedAd300Coins", 2000}}) {
        SCOPED_TRACE(button);
        fs::remove(P);
        Result r = run({"--settings", ads, "--seconds", "7", "--script",
                        script("coins.jsonl", std::string(R"({"t":2.5,"click":"ShopButton"})") + "\n" +
                                                  R"({"t":3.0,"click":")" + button + R"("})" + "\n")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(key("CoinCount"), std::to_string(5000 + paid));
    }
}

// A player's way through the menu, as the analytics file and the log keep it: the coin store and
// one of its videos, a car bought, then through the garage's SELECT to a mission, where the
// fourth counted press of the way shows the menu's interstitial.
TEST_F(MenuE2E, TheMenusMomentsReachTheAnalyticsFileInOrderBeforeTheRunsOwn) {
    const std::string ads = adSettings();
    Result r = run({"--settings", ads, "--seconds", "11", "--script", script("menu.jsonl", R"({"t":2.5,"click":"ShopButton"}
{"t":3.0,"click":"RewardedAd500Coins"}
{"t":5.0,"click":"RewardGotIt"}
{"t":5.5,"click":"BackBtnClick"}
{"t":6.0,"click":"GarageBtn"}
{"t":6.8,"click":"NextBtn"}
{"t":7.3,"click":"PurchaseWithCoins"}
{"t":7.8,"click":"PlayBtnClick"}
{"t":8.3,"click":"CareerModeButton"}
{"t":8.8,"click":"NextScene"}
)")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> names;
    for (const std::string& l : lines(readAll(dir / "analytics.jsonl"))) names.push_back(nlohmann::json::parse(l)["name"]);
    const std::vector<std::string> expected = {"app_start",           "1-coin_store_open",    "1-coins_1000_video",
                                               "1-coins_1000_earned", "1-car_bought_coins_1", "1-mission_start",
                                               "1-mission_end"};  // the run's scene goes as the game ends
    EXPECT_EQ(names, expected);
    EXPECT_EQ(key("UnlockCar1"), "1");
    EXPECT_EQ(key("CoinCount"), std::to_string(5000 + 1000 - catalogue()["cars"][1]["price"].get<int>()));
    const std::string log = readAll(L);
    EXPECT_EQ(count(log, "The interstitial ad is shown."), 1u) << log;
}

}  // namespace
}  // namespace rb::test
