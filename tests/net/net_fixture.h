#pragma once
// A headless world whose web requests really go out, through the libcurl backend, to servers
// the test starts on local ports. Frames advance with a fixed dt; between frames the test gives
// the worker a moment, as a real frame would.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "support/fresh_statics.h"
#include "platform/backends/curl/curl_http_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/platform.h"
#include "platform/services/device.h"

namespace rb::test {

class NetFixture : public ::testing::Test {
protected:
    explicit NetFixture(HttpConfig config = {.connectTimeoutSeconds = 1, .totalTimeoutSeconds = 1})
        : http_(config), platform_(PlatformOptions{.http = &http_}), device_(static_cast<FakeDevice&>(platform_.device())) {}

    Engine& engine() { return platform_.engine(); }
    Prefs& prefs() { return platform_.prefs(); }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) {
            if (lockstep) awaitNetwork();
            engine().runFrame(dt);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    // Frames until `done` holds or `limit` of wall time passes; the frames run.
    int framesUntil(const std::function<bool()>& done, float dt = 0.1f,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        int n = 0;
        while (!done() && std::chrono::steady_clock::now() < end) {
            frames(1, dt);
            ++n;
        }
        return n;
    }

    // With lockstep, no frame runs while a request is on its way (up to 5 s of wall time), so
    // game-time measurements do not depend on how fast the machine answers.
    bool lockstep = false;
    void awaitNetwork() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (http_.pending() > http_.finished() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    ScopedLogCapture log_;

private:
    FreshStatics freshStatics_;

protected:
    CurlHttpBackend http_;  // outlives the platform, which only borrows it
    Platform platform_;
    FakeDevice& device_;
};

}  // namespace rb::test
