// The binary against signals, kills, profiles it may not write and balances at their limit.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "e2e/e2e_support.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The game started without waiting for it: stdout and stderr go to files, or stderr to `errFd`.
struct Child {
    pid_t pid = -1;
    fs::path out, err;
};

Child start(const std::vector<std::string>& args, const ScratchDir& dir, const std::string& tag,
            int errFd = -1, const std::vector<std::string>& prefix = {}) {
    Child c;
    c.out = dir.path() / (tag + ".out");
    c.err = dir.path() / (tag + ".err");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, c.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errFd >= 0)
        posix_spawn_file_actions_adddup2(&fa, errFd, 2);
    else
        posix_spawn_file_actions_addopen(&fa, 2, c.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all = prefix;
    all.push_back(RB_TEST_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&c.pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return c;
}

// The exit status once the child has ended, or nothing when it is still running after `limit`.
std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (Clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
}

// Kills a child that is still there, so that a failed test leaves nothing behind.
void reap(pid_t pid) {
    if (pid > 0 && kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
}

bool waitForText(const fs::path& file, const std::string& text, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
        if (readAll(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST(HardeningE2E, ASignalEndsTheRunWithinASecondEvenInAFrameThatDoesNotFinish) {
    struct Case {
        const char* what;
        int sig;
        bool stalled;  // the frame is stuck writing the log to a pipe nobody reads
    };
    const Case cases[] = {
        {"SIGTERM between frames", SIGTERM, false},
        {"SIGINT between frames", SIGINT, false},
        {"SIGHUP between frames", SIGHUP, false},
        {"SIGTERM in a stalled frame", SIGTERM, true},
        {"SIGINT in a stalled frame", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        const std::string P = dir / "p.sqlite3", L = dir / "run.log", S = dir / "s.jsonl";
        std::vector<std::string> args{"--headless", "--profile", P, "--log", L, "--seconds", "10000", "--dt", "0.001"};
        int reader = -1;
        std::string waitFor_;
        if (c.stalled) {
            // A full pipe as the log file: the error line of the failed click is flushed at once,
            // and that write never returns.
            ASSERT_EQ(mkfifo(L.c_str(), 0600), 0);
            reader = open(L.c_str(), O_RDWR | O_NONBLOCK);
            ASSERT_GE(reader, 0);
            const std::string block(4096, 'x');
            while (write(reader, block.data(), block.size()) > 0) {}
            while (write(reader, "x", 1) > 0) {}
            std::ofstream(S) << "{\"t\":1,\"click\":\"NoSuchButton\"}\n";
            args.insert(args.end(), {"--script", S});
            waitFor_ = "ERROR\t";
        } else {
            waitFor_ = "Scene \"UI\" loaded";  // booted and seeded
        }
        Child child = start(args, dir, "game");
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(waitForText(child.err, waitFor_, 20s)) << readAll(child.err);
        if (c.stalled) std::this_thread::sleep_for(100ms);  // well inside the write by now

        const auto sent = Clock::now();
        kill(child.pid, c.sig);
        std::optional<int> status = waitFor(child.pid, 3s);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent);
        reap(child.pid);
        if (reader >= 0) close(reader);
        ASSERT_TRUE(status.has_value()) << "still running 3 s after the signal";
        EXPECT_LT(took.count(), 1000);
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(sqlite(P, "pragma integrity_check", dir), "ok");
        if (c.stalled) {
            EXPECT_EQ(WEXITSTATUS(*status), 128 + c.sig);
        } else {
            EXPECT_EQ(WEXITSTATUS(*status), 0);
            EXPECT_NE(readAll(child.err).find("Interrupted; saving the profile"), std::string::npos);
            EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "5000");
        }
    }
}

// Started under nohup (SIGHUP ignored), the game is meant to outlive its terminal: a hangup
// must not end it, while the other signals still do.
TEST(HardeningE2E, AHangupIgnoredByTheStarterDoesNotEndTheGame) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    Child child = start({"--headless", "--profile", P, "--seconds", "10000", "--dt", "0.001"}, dir, "game", -1,
                        {"nohup"});
    ASSERT_GT(child.pid, 0);
    ASSERT_TRUE(waitForText(child.err, "Scene \"UI\" loaded", 20s)) << readAll(child.err);
    kill(child.pid, SIGHUP);
    const std::optional<int> early = waitFor(child.pid, 1500ms);
    if (!early) kill(child.pid, SIGTERM);
    const std::optional<int> status = early ? early : waitFor(child.pid, 3s);
    reap(child.pid);
    EXPECT_FALSE(early.has_value()) << "ended by the hangup: " << readAll(child.err);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "5000");
}

// SIGKILL at many moments of runs on one profile: every kill leaves a profile that opens as it
// is, passes SQLite's own check and holds at least the balance of every earlier look at it.
TEST(HardeningE2E, KilledAtAnyMomentTheProfileOpensWithoutRecoveryAndKeepsItsCoins) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    const std::vector<std::vector<std::string>> plans = {
        {"--autoplay", "mission:0"},
        {"--autoplay", "endless-oneway", "--bot", "reckless"},
        {"--autoplay", "challenge:0", "--bot", "reckless"},
    };
    auto run = [&](std::size_t i) {
        std::vector<std::string> args{"--headless", "--profile", P, "--seed", std::to_string(i)};
        const auto& plan = plans[i % plans.size()];
        args.insert(args.end(), plan.begin(), plan.end());
        return args;
    };

    // How long a whole run of each plan takes here, so that the kills spread over all of one.
    std::vector<long long> runMicros;
    for (std::size_t p = 0; p < plans.size(); ++p) {
        const auto begun = Clock::now();
        Result whole = roadblaze(run(p), dir);
        runMicros.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count());
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
    }

    std::mt19937 gen(15);
    // The highest balance seen in the file so far.
    long long committed = std::stoll(sqlite(P, "select value from prefs where key='CoinCount'", dir));
    const long long paidWhole = committed;
    int killed = 0;
    constexpr int kKills = 30;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        Child child = start(run(static_cast<std::size_t>(i)), dir, "game");
        ASSERT_GT(child.pid, 0);
        const long long span = runMicros[static_cast<std::size_t>(i) % plans.size()];
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<long long>(0, span)(gen)));
        kill(child.pid, SIGKILL);
        int status = 0;
        waitpid(child.pid, &status, 0);
        killed += WIFSIGNALED(status) ? 1 : 0;

        ASSERT_EQ(sqlite(P, "pragma integrity_check", dir), "ok");
        {
            ScopedLogCapture log;
            auto prefs = Prefs::open(P);
            for (const auto& line : log.sink().lines()) ADD_FAILURE() << "on opening: " << line.text;
            // The first launch seeds the balance and its marker in one frame: both or neither.
            if (prefs->getInt("FirstTimeEnter") == 1) {
                EXPECT_GE(prefs->getInt("CoinCount"), 5000);
            }
            const long long coins = prefs->getInt("CoinCount");
            EXPECT_GE(coins, committed);
            committed = std::max(committed, coins);
        }
    }
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    // Timing varies with the machine's load; the kills need only land in runs often enough.
    EXPECT_GE(killed, kKills / 4) << "too few kills landed while the game ran";
    EXPECT_GT(committed, paidWhole) << "some run should have paid before its kill";
}

TEST(HardeningE2E, AProfileThatCannotBeWrittenIsNamedWithItsFileOrFolder) {
    // Root may write anything, so the game runs as nobody where the test runs as root.
    std::vector<std::string> asUser;
    if (geteuid() == 0) {
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) GTEST_SKIP() << "setpriv is missing";
        asUser = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    }
    ScratchDir dir;
    fs::permissions(dir.path(), fs::perms::all);
    // The tree's own data may sit where nobody cannot read it (a clone in /root).
    const fs::path data = dir.path() / "data";
    fs::copy(RB_TEST_DATA_DIR, data, fs::copy_options::recursive);
    const fs::path closed = dir.path() / "closed", open = dir.path() / "open";
    fs::create_directories(closed);
    fs::create_directories(open);
    // A real profile in each folder, made by the test's own user.
    for (const fs::path& d : {closed, open})
        ASSERT_EQ(roadblaze({"--headless", "--profile", (d / "p.sqlite3").string(), "--frames", "2"}, dir).exitCode, 0);
    fs::permissions(closed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(closed / "p.sqlite3", fs::perms::all);
    fs::permissions(open, fs::perms::all);
    fs::permissions(open / "p.sqlite3", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::others_read);
    if (geteuid() != 0) {
        fs::permissions(closed, fs::perms::owner_write, fs::perm_options::remove);
        fs::permissions(open / "p.sqlite3", fs::perms::owner_write, fs::perm_options::remove);
    }

    struct Case {
        fs::path profile;
        std::string says;
    };
    const Case cases[] = {
        {closed / "new.sqlite3", "the folder " + closed.string() + " is not writable"},
        {closed / "p.sqlite3", "the folder " + closed.string() + " is not writable"},
        {open / "p.sqlite3", "the file is not writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile.string());
        Child child = start({"--headless", "--data", data.string(), "--profile", c.profile.string(), "--frames", "2"},
                            dir, "game", -1, asUser);
        ASSERT_GT(child.pid, 0);
        std::optional<int> status = waitFor(child.pid, 20s);
        reap(child.pid);
        ASSERT_TRUE(status && WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        const auto err = lines(readAll(child.err));
        ASSERT_EQ(err.size(), 1u) << readAll(child.err);
        EXPECT_EQ(err[0], "ERROR\tProfile " + c.profile.string() + ": " + c.says +
                              (c.says.find("folder") != std::string::npos
                                   ? " (Permission denied); the profile keeps its journal files beside it"
                                   : " (Permission denied)"));
    }
    EXPECT_FALSE(fs::exists(closed / "new.sqlite3"));
}

TEST(HardeningE2E, ASecondsLimitPastAnyFrameCountStillLeavesTheFrameLimit) {
    ScratchDir dir;
    Result r = roadblaze({"--headless", "--profile", dir / "p.sqlite3", "--seconds", "1e300", "--frames", "3"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("headless run of 3 frames"), std::string::npos) << r.err;
}

nlohmann::json summaryOf(const Result& r) {
    const auto ls = lines(r.out);
    for (auto it = ls.rbegin(); it != ls.rend(); ++it)
        if (!it->empty() && it->front() == '{') return nlohmann::json::parse(*it);
    return {};
}

// Another program holds the profile's write lock until the run is over: what the run did cannot
// be saved, and the exit code says so rather than 0. With the lock gone the same run is saved.
TEST(HardeningE2E, WritesThatCannotBeSavedByTheEndOfTheRunFailTheExitCode) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir).exitCode, 0);
    const std::vector<std::string> buy = {"--headless", "--profile", P, "--seed", "1", "--autoplay", "garage:1"};

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(P.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Result locked = roadblaze(buy, dir);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(locked.exitCode, 1) << locked.err;
    EXPECT_NE(locked.err.find("unsaved writes lost on close"), std::string::npos) << locked.err;
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "5000");

    Result saved = roadblaze(buy, dir);
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(summaryOf(saved)["outcome"], "bought");
    EXPECT_EQ(sqlite(P, "select value from prefs where key='UnlockCar1'", dir), "1");
}

// Each game keeps its own copy of the profile and writes whole values back, so a second game on
// the same profile would undo what the first saves (a payout wiped by a purchase made meanwhile).
// The second one is refused and changes nothing; a first game that was killed lets go of it.
TEST(HardeningE2E, ASecondGameOnAProfileInUseIsRefusedAndChangesNothing) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3";
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir).exitCode, 0);
    Child first = start({"--headless", "--profile", P, "--seconds", "100000", "--dt", "0.001"}, dir, "first");
    ASSERT_GT(first.pid, 0);
    ASSERT_TRUE(waitForText(first.err, "Scene \"UI\" loaded", 20s)) << readAll(first.err);

    const std::string linked = dir / "link.sqlite3";
    fs::create_symlink(P, linked);
    auto buyOn = [](const std::string& profile) {
        return std::vector<std::string>{"--headless", "--profile", profile, "--seed", "1", "--autoplay", "garage:1"};
    };
    // By its own name, by a relative one and through a link: the same profile each time.
    for (const std::string& profile : {P, std::string("p.sqlite3"), linked}) {
        SCOPED_TRACE(profile);
        Result refused = roadblaze(buyOn(profile), dir);
        EXPECT_EQ(refused.exitCode, 1) << refused.out;
        EXPECT_EQ(lines(refused.err),
                  std::vector<std::string>{"ERROR\tProfile " + profile + " is in use by another game (process " +
                                           std::to_string(first.pid) + "); close it first or choose another profile"});
    }
    kill(first.pid, SIGKILL);
    waitpid(first.pid, nullptr, 0);
    EXPECT_EQ(sqlite(P, "select key, value from prefs where key in ('CoinCount', 'UnlockCar1')", dir), "CoinCount|5000");

    Result bought = roadblaze(buyOn(P), dir);
    ASSERT_EQ(bought.exitCode, 0) << bought.err;
    EXPECT_EQ(summaryOf(bought)["outcome"], "bought");
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "500");
}

// A stored car the catalogue does not have (edited by hand, or left by a build with more cars):
// the game says so once, chooses car 0 and plays as usual; a known car is left alone.
TEST(HardeningE2E, AStoredCarOutsideTheCatalogueGivesWayToCarZero) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3", L = dir / "run.log";
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir).exitCode, 0);
    for (const int stored : {9, -1}) {
        SCOPED_TRACE(stored);
        sqlite(P, "insert or replace into prefs values('CurrentCar', 'int', " + std::to_string(stored) + ")", dir);
        Result r = roadblaze({"--headless", "--profile", P, "--seed", "1", "--log", L, "--autoplay", "mission:0"}, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(summaryOf(r)["outcome"], "complete");
        const std::string log = readAll(L);
        EXPECT_NE(log.find("Profile: the stored car " + std::to_string(stored) + " is not one of the cars 0 to 4; "
                           "car 0 is chosen"),
                  std::string::npos);
        EXPECT_EQ(log.find("range"), std::string::npos) << log;  // no table read past its end
        EXPECT_EQ(sqlite(P, "select value from prefs where key='CurrentCar'", dir), "0");
    }
    sqlite(P, "update prefs set value=1 where key='CurrentCar'", dir);
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--log", L, "--frames", "120"}, dir).exitCode, 0);
    EXPECT_EQ(readAll(L).find("stored car"), std::string::npos);
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CurrentCar'", dir), "1");
}

// The same for a stored mission the catalogue does not have: the highest open mission is chosen,
// and the list and the run find their mission.
TEST(HardeningE2E, AStoredMissionOutsideTheCatalogueGivesWayToTheHighestOpenOne) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3", L = dir / "run.log";
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir).exitCode, 0);
    struct Case {
        int stored, lock, chosen;
    };
    for (const Case c : {Case{30, 3, 3}, Case{-1, 0, 0}, Case{2147483647, 99, 23}}) {
        SCOPED_TRACE(c.stored);
        sqlite(P, "insert or replace into prefs values('currentLevel', 'int', " + std::to_string(c.stored) + ")", dir);
        sqlite(P, "insert or replace into prefs values('ChallengeLevelLock', 'int', " + std::to_string(c.lock) + ")", dir);
        ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--log", L, "--frames", "120"}, dir).exitCode, 0);
        const std::string log = readAll(L);
        EXPECT_NE(log.find("Profile: the stored mission " + std::to_string(c.stored) +
                           " is not one of the missions 0 to 23; mission " + std::to_string(c.chosen) + " is chosen"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("range"), std::string::npos) << log;
        EXPECT_EQ(sqlite(P, "select value from prefs where key='currentLevel'", dir), std::to_string(c.chosen));
    }
    sqlite(P, "update prefs set value=40 where key='currentLevel'", dir);
    Result r = roadblaze({"--headless", "--profile", P, "--seed", "1", "--log", L, "--autoplay", "mission:0"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(summaryOf(r)["outcome"], "complete");
    EXPECT_EQ(readAll(L).find("range"), std::string::npos);
}

TEST(HardeningE2E, ABalanceAtTheLimitStaysThereAndANegativeOneIsReported) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3", L = dir / "run.log";
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir).exitCode, 0);

    sqlite(P, "update prefs set value=2147483000 where key='CoinCount'", dir);
    Result r = roadblaze({"--headless", "--profile", P, "--seed", "1", "--autoplay", "mission:0"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = summaryOf(r);
    ASSERT_EQ(j["outcome"], "complete");
    EXPECT_GT(j["coins_paid"].get<int>(), 647);  // more than the room left
    EXPECT_EQ(j["coins_after"].get<long long>(), 2147483647);
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "2147483647");

    sqlite(P, "update prefs set value=-40 where key='CoinCount'", dir);
    r = roadblaze({"--headless", "--profile", P, "--frames", "2", "--log", L}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readAll(L).find("WARNING\tProfile: the stored coin balance is negative (-40); it is kept as it is"),
              std::string::npos);
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "-40");
}

}  // namespace
}  // namespace rb::test
