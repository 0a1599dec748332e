// The frame's clocks: the Δt cap, time scale, and fixed steps.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"

namespace rb {
namespace {

// Records the delta seen by each kind of step: Time::deltaTime() gives the fixed step inside
// fixedUpdate and the scaled frame delta inside update.
class StepCounter : public Component {
public:
    int fixed = 0;
    std::vector<float> fixedDt, frameDt;
    void fixedUpdate() override {
        ++fixed;
        fixedDt.push_back(Time::deltaTime());
    }
    void update() override { frameDt.push_back(Time::deltaTime()); }
};

TEST(Frame, EngineStartsWithFreshClocks) {
    {
        // This engine must be gone before the next one is made. It leaves the static clock at
        // scale 0.5 and frame 1, so the defaults checked below can only come from the new engine's
        // construction.
        Engine old;
        Time::setTimeScale(0.5f);
        old.runFrame(0.05f);
    }
    Engine engine;
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_DOUBLE_EQ(Time::timePrecise(), 0.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTimePrecise(), 0.0);
    EXPECT_EQ(&Engine::current(), &engine);
    EXPECT_EQ(engine.activeScene().objects().size(), 0u);
    EXPECT_EQ(engine.persistentScene().name(), "DontDestroyOnLoad");
}

TEST(Frame, DeltaIsCappedAndScaled) {
    Engine engine;
    engine.runFrame(5.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    Time::setTimeScale(0.5f);
    // Game time grows by 0.04 * 0.5 = 0.02 to 0.12, while real time grows by the full 0.04 to
    // 0.14.
    engine.runFrame(0.04f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    EXPECT_NEAR(Time::time(), 0.12f, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.14f, 1e-6);
    Time::setTimeScale(0.f);
    engine.runFrame(0.1f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::time(), 0.12f, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.24f, 1e-6);
    // A negative delta counts as 0, yet the frame itself is still counted.
    engine.runFrame(-1.f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.f);
    EXPECT_EQ(Time::frameCount(), 4);
}

TEST(Frame, FixedStepsFollowTheScaledClock) {
    struct Case {
        float timeScale;
        float dt;
        int frames;
        int steps;
    };
    const Case cases[] = {
        {1.f, 0.1f, 1, 5},        // five whole steps
        {1.f, 0.01f, 4, 2},       // one step every other frame
        {1.f, 1.f / 60, 6, 5},    // 0.1 s in six frames
        {4.f, 0.1f, 1, 8},        // 0.4 s of game time, but at most 8 steps in a frame
        {0.f, 0.1f, 10, 0},       // paused
        {0.5f, 0.02f, 4, 2},      // slow motion
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << " dt " << c.dt);
        Engine engine;
        auto& counter = engine.createObject("C").addComponent<StepCounter>();
        // Gets start out of the way with a delta of 0, which yields no fixed step and so leaves
        // the counts of the case untouched.
        engine.runFrame(0.f);  // start
        Time::setTimeScale(c.timeScale);
        for (int i = 0; i < c.frames; ++i) engine.runFrame(c.dt);
        EXPECT_EQ(counter.fixed, c.steps);
        for (float d : counter.fixedDt) EXPECT_FLOAT_EQ(d, 0.02f);
        // The cap of 8 steps does not shorten the frame delta: at scale 4 update still sees 0.4,
        // though the fixed steps cover only 0.16.
        EXPECT_FLOAT_EQ(counter.frameDt.back(), c.dt * c.timeScale);
    }
}

TEST(Frame, ASlowFrameDoesNotCarryItsDebtForward) {
    Engine engine;
    auto& counter = engine.createObject("C").addComponent<StepCounter>();
    engine.runFrame(0.f);
    Time::setTimeScale(4.f);
    // 0.4 s of game time would be 20 steps, of which 8 run. If the other 12 were carried over, the
    // next frame would again hit the cap and the total would be 16, not 8 + 1.
    engine.runFrame(0.1f);
    Time::setTimeScale(1.f);
    engine.runFrame(0.02f);
    EXPECT_EQ(counter.fixed, 9) << "the 8-step frame dropped its remaining game time";
}

}  // namespace
}  // namespace rb
