#pragma once
// A private X display (Xvfb) for tests that open the game's window: started on a free display
// number, given to the children through DISPLAY, ended with the test.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace rb::test {

class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "1280x720x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const bool spawned = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&fa);
        close(fds[1]);
        if (!spawned) {
            close(fds[0]);
            pid_ = 0;
            return;
        }
        // Xvfb writes the display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 15000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) {
            display_ = ":" + number;
            if (const char* old = std::getenv("DISPLAY")) previous_ = old;
            setenv("DISPLAY", display_.c_str(), 1);
        }
    }
    ~VirtualDisplay() {
        if (!display_.empty()) {
            if (previous_)
                setenv("DISPLAY", previous_->c_str(), 1);
            else
                unsetenv("DISPLAY");
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
    std::optional<std::string> previous_;
};

}  // namespace rb::test
