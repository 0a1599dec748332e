#pragma once
// A headless world for game component tests: the platform with an in-memory profile, a made-up
// device and a captured log. Step frames with a fixed dt and look at the state. Every static of
// the game starts fresh and is reset again afterwards.
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "support/fresh_statics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"

namespace rb::test {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.f / 60.f;

    GameFixture() : device_(static_cast<FakeDevice&>(platform_.device())) {}

    Engine& engine() { return platform_.engine(); }
    Prefs& prefs() { return platform_.prefs(); }
    // A physics world for the engine, with the layer setup given; later engines get one too.
    PhysicsWorld& enablePhysics(std::function<void(PhysicsWorld&)> configure = {}) {
        return platform_.enablePhysics(std::move(configure));
    }
    // A fresh engine, as a new process would have; the profile and the device stay.
    Engine& restartEngine() { return platform_.restartEngine(); }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) engine().runFrame(dt);
    }
    void seconds(double s, float dt = kDt) { frames(static_cast<int>(s / dt + 0.5), dt); }

    ScopedLogCapture log_;

private:
    FreshStatics freshStatics_;

protected:
    Platform platform_;
    FakeDevice& device_;
};

}  // namespace rb::test
