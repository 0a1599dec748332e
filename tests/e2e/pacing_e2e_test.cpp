// A windowed run with a fixed frame time keeps pace with its sound device in real time. Time the
// process does not run at all (stopped by a debugger or a closed lid) is not made up afterwards.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "e2e/e2e_support.h"
#include "support/virtual_display.h"

namespace rb::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST(PacingE2E, AStoppedRunGoesOnAtItsPaceInsteadOfFastForwardingThroughTheGap) {
    VirtualDisplay x("640x360x24");
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    ScratchDir dir;
    const std::string conf = dir / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=null\n";
    std::vector<std::string> args{RB_TEST_BINARY, "--profile", dir / "p.sqlite3", "--width", "480", "--height",
                                  "270",          "--dt",      "0.02",            "--seconds", "6"};
    SoundRunEnvironment env(conf);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const auto started = Clock::now();
    ASSERT_EQ(posix_spawn(&pid, RB_TEST_BINARY, &fa, nullptr, argv.data(), env.envp.data()), 0);
    posix_spawn_file_actions_destroy(&fa);

    std::this_thread::sleep_for(std::chrono::seconds(2));
    kill(pid, SIGSTOP);
    const auto stopped = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGCONT);
    const auto resumed = Clock::now();
    int status = 0;
    waitpid(pid, &status, 0);
    const auto ended = Clock::now();
    const std::string err = readAll(dir / "err.txt");
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    ASSERT_EQ(err.find("No audio device"), std::string::npos) << err;

    // Paced frames never run ahead of the wall clock, so at the stop at most the time since the
    // start had been played; the rest of the 6 s still takes its own time after the resume.
    const double beforeStop = std::chrono::duration<double>(stopped - started).count();
    const double afterResume = std::chrono::duration<double>(ended - resumed).count();
    EXPECT_GE(afterResume, 6.0 - beforeStop - 0.3) << "the stopped seconds were made up in a burst\n" << err;
}

}  // namespace
}  // namespace rb::test
