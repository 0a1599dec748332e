#pragma once
// SIGINT, SIGTERM and SIGHUP (unless the starter ignores it, as nohup does) end the game within
// a second, whatever a frame is doing.
//
// The main loop looks at interrupted() between frames and leaves the way a quit does, so the
// profile is saved on the way out. A frame that runs long (a stalled output pipe, a scene far too
// big) would keep it from looking, so a watchdog thread waits a short grace time after the signal
// and then ends the process itself. The watchdog touches no game state: the profile on disk
// already holds every frame that finished, and SQLite rolls back a commit that was cut short.
// A second signal ends the process at once.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace rb::app {

class InterruptWatch {
public:
    // Installs the handlers. Only one watch may exist at a time.
    explicit InterruptWatch(std::chrono::milliseconds grace = std::chrono::milliseconds(500));
    // Puts the previous handlers back and stops the watchdog.
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    bool interrupted() const;

private:
    void watch();

    std::chrono::milliseconds grace_;
    std::mutex mutex_;
    std::condition_variable finished_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace rb::app
