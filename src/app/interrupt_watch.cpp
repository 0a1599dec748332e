#include "app/interrupt_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace rb::app {
namespace {

// SIGHUP: the terminal the game was started from closed, or the session ended.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler may run on any thread that does not block the signal (the web worker, the mixer,
// the GL driver's threads) while the main loop reads this: a lock-free atomic is safe for both.
std::atomic<int> gSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The handler wakes the watchdog through this pipe: write() is safe in a handler, a mutex is not.
int gWake[2] = {-1, -1};
struct sigaction gPrevious[std::size(kSignals)];
bool gInstalled = false;

extern "C" void onSignal(int sig) {
    const int savedErrno = errno;
    int none = 0;
    if (gSignal.compare_exchange_strong(none, sig)) {
        const char byte = 1;
        // The write end never blocks, so a handler that runs on the watchdog's own thread cannot
        // stall it.
        [[maybe_unused]] ssize_t n = write(gWake[1], &byte, 1);
    } else {
        // The player asked twice: end now, as if no handler were there.
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
    errno = savedErrno;
}

void say(const char* text) {
    // Standard error may be the very pipe that stalls the frame; never wait on it here.
    const int flags = fcntl(STDERR_FILENO, F_GETFL);
    if (flags >= 0) fcntl(STDERR_FILENO, F_SETFL, flags | O_NONBLOCK);
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, text, std::strlen(text));
}

}  // namespace

InterruptWatch::InterruptWatch(std::chrono::milliseconds grace) : grace_(grace) {
    if (gInstalled) throw std::logic_error("only one InterruptWatch at a time");
    if (pipe2(gWake, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    fcntl(gWake[1], F_SETFL, fcntl(gWake[1], F_GETFL) | O_NONBLOCK);
    gSignal = 0;
    gInstalled = true;
    thread_ = std::thread([this] { watch(); });

    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    // Calls the signal lands in go on as if nothing happened; the loop and the watchdog do the rest.
    sa.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        sigaction(kSignals[i], nullptr, &gPrevious[i]);
        // A hangup the starter ignores (nohup) is meant to leave the game running.
        if (kSignals[i] == SIGHUP && gPrevious[i].sa_handler == SIG_IGN) continue;
        sigaction(kSignals[i], &sa, nullptr);
    }
}

InterruptWatch::~InterruptWatch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    finished_.notify_all();
    const char stop = 0;
    [[maybe_unused]] ssize_t n = write(gWake[1], &stop, 1);
    thread_.join();
    close(gWake[0]);
    close(gWake[1]);
    gWake[0] = gWake[1] = -1;
    gInstalled = false;
}

bool InterruptWatch::interrupted() const { return gSignal != 0; }

void InterruptWatch::watch() {
    char byte = 0;
    for (;;) {
        const ssize_t n = read(gWake[0], &byte, 1);
        if (n == 1) break;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
    if (byte == 0) return;  // the watch ends with the run

    std::unique_lock<std::mutex> lock(mutex_);
    if (finished_.wait_for(lock, grace_, [this] { return done_; })) return;
    const int sig = gSignal;
    say(sig == SIGINT ? "roadblaze: interrupted in the middle of a long frame; ending now (the profile holds "
                        "every finished frame)\n"
                      : "roadblaze: terminated in the middle of a long frame; ending now (the profile holds "
                        "every finished frame)\n");
    std::_Exit(128 + sig);
}

}  // namespace rb::app
