#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "app/interrupt_watch.h"

namespace rb::app {
namespace {

using namespace std::chrono_literals;

// The kernel hands a process-wide signal to any thread that does not block it: the web worker,
// the sound mixer or the GL driver's threads as often as the main loop. The main loop must still
// see it (and under ThreadSanitizer, see it without a race).
TEST(InterruptWatch, ASignalTakenOnAnotherThreadReachesTheMainLoop) {
    // A long grace: the watchdog must not end the test process before the watch is gone.
    InterruptWatch watch(std::chrono::minutes(10));
    EXPECT_FALSE(watch.interrupted());

    std::atomic<bool> running{false}, stop{false};
    std::thread other([&] {
        running = true;
        while (!stop) std::this_thread::sleep_for(1ms);
    });
    while (!running) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(pthread_kill(other.native_handle(), SIGTERM), 0);

    const auto until = std::chrono::steady_clock::now() + 5s;
    while (!watch.interrupted() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(watch.interrupted());
    stop = true;
    other.join();
}

}  // namespace
}  // namespace rb::app
