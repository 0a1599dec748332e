// Hands on a windowed game under Xvfb: keys, two fingers and the window's focus from a script,
// with the window's own event pump running as it does for a player. No audio device here: the
// game says so once and goes on silent.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"
#include "support/virtual_display.h"

namespace rb::test {
namespace {

struct Played {
    Result result;
    std::vector<int> lanes;  // each lane the car came to, in order
    nlohmann::json summary;
};

Played playWindowed(const ScratchDir& dir, const std::string& script, std::vector<std::string> extra = {},
                 const std::string& sqlBefore = "") {
    const std::string P = dir / "profile.sqlite3", L = dir / "run.log", S = dir / "hands.jsonl";
    if (!sqlBefore.empty()) {
        EXPECT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir).exitCode, 0);
        sqlite(P, sqlBefore, dir);
    }
    std::ofstream(S) << script;
    std::vector<std::string> args{"-a", "-n", std::to_string(600 + getpid() % 300), "-s", "-screen 0 800x600x24",
                                  RB_TEST_BINARY, "--width", "640", "--height", "360", "--dt", "0.0166667",
                                  "--seed", "4", "--profile", P, "--log", L, "--script", S,
                                  "--autoplay", "mission:0", "--bot", "none"};
    args.insert(args.end(), extra.begin(), extra.end());
    setenv("ALSOFT_DRIVERS", "no-such-driver", 1);  // no sound device at all
    setenv("LP_NUM_THREADS", "2", 1);                // a software GL driver shares the machine
    Played run;
    {
        const WindowedChildren windowed;
        run.result = runProgram("xvfb-run", args, dir.path());
    }
    unsetenv("ALSOFT_DRIVERS");
    unsetenv("LP_NUM_THREADS");
    for (const std::string& l : lines(readAll(L)))
        if (l.rfind("INFO\tAutoplay: lane ", 0) == 0) run.lanes.push_back(std::stoi(l.substr(20)));
    const auto out = lines(run.result.out);
    for (auto it = out.rbegin(); it != out.rend(); ++it)
        if (!it->empty() && (*it)[0] == '{') {
            run.summary = nlohmann::json::parse(*it);
            break;
        }
    return run;
}

void expectWindowWithoutSound(const Played& run) {
    EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_NE(run.result.err.find("window run"), std::string::npos) << run.result.err;
    std::size_t warnings = 0;
    for (std::size_t at = run.result.err.find("No audio device"); at != std::string::npos;
         at = run.result.err.find("No audio device", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << run.result.err;
}

TEST(HandsE2E, ScriptedKeysSteerAWindowedMissionAcrossLanes) {
    ScratchDir dir;
    const Played run = playWindowed(dir,
                                 R"({"t":3.0,"key":"Left","down":true})" "\n"
                                 R"({"t":3.8,"key":"Left","down":false})" "\n"
                                 R"({"t":4.5,"key":"Right","down":true})" "\n"
                                 R"({"t":6.0,"key":"Right","down":false})" "\n",
                                 {"--seconds", "7"});
    expectWindowWithoutSound(run);
    ASSERT_GE(run.lanes.size(), 3u);
    const int start = run.lanes.front();
    const auto leftmost = std::min_element(run.lanes.begin(), run.lanes.end());
    EXPECT_LT(*leftmost, start) << "the left key did not steer";
    EXPECT_GT(*std::max_element(leftmost, run.lanes.end()), *leftmost + 1) << "the right key did not steer back";
}

TEST(HandsE2E, TwoFingersHoldGasAndSteerOnTheManualButtons) {
    ScratchDir dir;
    // The manual scheme's gas (bottom right) and left (bottom left) buttons on a 640x360 window.
    const Played run = playWindowed(dir,
                                 R"({"t":2.8,"touch":[583,63],"finger":1})" "\n"
                                 R"({"t":2.8,"touch":[57,57],"finger":2})" "\n"
                                 R"({"t":3.6,"touch":[57,57],"down":false,"finger":2})" "\n",
                                 {"--seconds", "8"},
                                 "insert or replace into prefs(key, kind, value) values('ControlSelection', 'int', 1);");
    expectWindowWithoutSound(run);
    ASSERT_FALSE(run.summary.is_null()) << run.result.out;
    // Coasting keeps the manual car at its minimum; only the held gas takes it past.
    EXPECT_GT(run.summary["max_speed"].get<double>(), 80.0);
    ASSERT_GE(run.lanes.size(), 2u);
    EXPECT_LT(*std::min_element(run.lanes.begin(), run.lanes.end()), run.lanes.front());
}

TEST(HandsE2E, LosingFocusPausesTheRunUntilThePlayerResumes) {
    ScratchDir dir;
    const Played run = playWindowed(dir,
                                 R"({"t":3.5,"focus":false})" "\n"
                                 R"({"t":4.5,"focus":true})" "\n",
                                 {"--seconds", "9"});
    expectWindowWithoutSound(run);
    ASSERT_FALSE(run.summary.is_null()) << run.result.out;
    // Driven from about 2 s, paused a second after 3.5 s (the first pause waits on its ad
    // panel): the game clock stops there and stays stopped after the focus comes back.
    const double driven = run.summary["game_seconds"].get<double>();
    EXPECT_GT(driven, 1.0);
    EXPECT_LT(driven, 3.5);
}

}  // namespace
}  // namespace rb::test
