#pragma once
// A private X display (Xvfb) for tests that open the game's window: started on a free display
// number, given to the children through DISPLAY, ended with the test.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace rb::test {

// A windowed child loads the X and GL libraries through SDL, which unloads them before the
// sanitizer's leak check: what they keep then cannot be told from a leak of ours or matched by a
// suppression. While this lives, the children started check everything but leaks (only the
// sanitizer builds read the variable).
class WindowedChildren {
public:
    WindowedChildren() {
        if (const char* old = std::getenv("ASAN_OPTIONS")) previous_ = old;
        const std::string options = previous_ && !previous_->empty() ? *previous_ + ":detect_leaks=0" : "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
    }
    ~WindowedChildren() {
        if (previous_)
            setenv("ASAN_OPTIONS", previous_->c_str(), 1);
        else
            unsetenv("ASAN_OPTIONS");
    }
    WindowedChildren(const WindowedChildren&) = delete;
    WindowedChildren& operator=(const WindowedChildren&) = delete;

private:
    std::optional<std::string> previous_;
};

class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "1280x720x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Found before the fork: the child only calls what is safe between fork and exec.
        std::string path;
        if (const char* dirs = std::getenv("PATH")) {
            std::string all = dirs;
            for (std::size_t at = 0; at <= all.size() && path.empty();) {
                const std::size_t end = std::min(all.find(':', at), all.size());
                const std::string candidate = all.substr(at, end - at) + "/Xvfb";
                if (access(candidate.c_str(), X_OK) == 0) path = candidate;
                at = end + 1;
            }
        }
        if (path.empty()) {
            close(fds[0]);
            close(fds[1]);
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            // The server ends with the test, however the test ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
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
            children_.emplace();
        }
    }
    ~VirtualDisplay() {
        children_.reset();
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
    std::optional<WindowedChildren> children_;
};

}  // namespace rb::test
