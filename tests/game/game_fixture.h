#pragma once
// A headless world for game component tests: an engine, an in-memory profile, a made-up device
// and a captured log. Step frames with a fixed dt and look at the state.
#include <memory>

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/vibration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"

namespace rb::test {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    GameFixture() : prefs_(Prefs::open(":memory:")) {
        Prefs::setCurrent(prefs_.get());
        Device::setCurrent(&device_);
        // Process-wide audio state must not leak from one test into the next.
        AudioListener::reset();
        Vibration::reset();
    }
    ~GameFixture() override {
        engine_.reset();
        Device::setCurrent(nullptr);
        Prefs::setCurrent(nullptr);
        Time::setTimeScale(1.f);
    }

    Engine& engine() { return *engine_; }
    Prefs& prefs() { return *prefs_; }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine_->runFrame(dt);
    }
    void seconds(double s, float dt = kDt) { frames(static_cast<int>(s / dt + 0.5), dt); }

    ScopedLogCapture log_;
    FakeDevice device_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Engine> engine_ = std::make_unique<Engine>();
};

}  // namespace rb::test
