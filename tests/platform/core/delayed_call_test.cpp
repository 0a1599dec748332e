// Delayed calls by name: the scaled clock, cancelling, a delay of 0, repeating calls, and what
// ends them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rb {
namespace {

using ::testing::ElementsAre;

// Notes the frame in which each named method runs.
class Caller : public Component {
public:
    struct Call {
        std::string name;
        std::int64_t frame;
    };
    // The names are bound in the constructor, so they can be invoked as soon as the component
    // exists. Each callback keeps a pointer to a string literal, which stays valid for the whole
    // program.
    Caller() {
        for (const char* n : {"LateDisplay", "ResetHit", "AnimateTraffic"})
            bindMethod(n, [this, n] { calls.push_back({n, Time::frameCount()}); });
    }
    std::vector<Call> calls;
    std::vector<std::int64_t> framesOf(const std::string& name) const {
        std::vector<std::int64_t> out;
        for (auto& c : calls)
            if (c.name == name) out.push_back(c.frame);
        return out;
    }
};

class DelayedCalls : public ::testing::Test {
protected:
    // Frames count from 1 and last 0.1 s, so at scale 1 the clock stands at 0.1 * n in frame n. A
    // call runs in the first frame whose clock has reached its due time.
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.runFrame(dt);
    }
    Engine engine;
    GameObject& obj = engine.createObject("Obj");
    Caller& caller = obj.addComponent<Caller>();
};

TEST_F(DelayedCalls, RunWhenTheScaledClockReachesThem) {
    caller.invoke("LateDisplay", 0.35f);
    EXPECT_TRUE(caller.isInvoking("LateDisplay"));
    run(6);
    // Due at 0.35 s: frame 3 stands at 0.3 and is too early, frame 4 stands at 0.4.
    EXPECT_THAT(caller.framesOf("LateDisplay"), ElementsAre(4));
    EXPECT_FALSE(caller.isInvoking("LateDisplay"));
    EXPECT_FALSE(caller.isInvoking());
}

TEST_F(DelayedCalls, OneScheduledWhileALaterOneWaitsIsNotHeldBackByIt) {
    caller.invoke("LateDisplay", 0.95f);
    run(2);  // passes that found nothing due
    // The clock is at 0.2, so this is due at 0.25, in frame 3. The repeating call is due at 0.35,
    // 0.65, 0.95 and 1.25, in frames 4, 7, 10 and 13. A next due time remembered from the idle
    // passes would be 0.95 and would hold both back.
    caller.invoke("ResetHit", 0.05f);
    caller.invokeRepeating("AnimateTraffic", 0.15f, 0.3f);
    run(12);
    EXPECT_THAT(caller.framesOf("ResetHit"), ElementsAre(3));
    EXPECT_THAT(caller.framesOf("AnimateTraffic"), ElementsAre(4, 7, 10, 13));
    EXPECT_THAT(caller.framesOf("LateDisplay"), ElementsAre(10));
}

TEST_F(DelayedCalls, TimeScaleZeroStopsThemAndATinyScaleNearlyDoes) {
    caller.invoke("LateDisplay", 0.001f);
    Time::setTimeScale(0.f);
    run(200);
    EXPECT_TRUE(caller.calls.empty());
    Time::setTimeScale(0.0001f);
    run(8);  // 0.08 s of real time is 8e-6 s of game time
    EXPECT_TRUE(caller.calls.empty());
    run(100);  // 10 s of real time: the 1 ms has passed by now
    EXPECT_EQ(caller.framesOf("LateDisplay").size(), 1u);
}

TEST_F(DelayedCalls, CancelByNameLeavesTheOthers) {
    caller.invoke("ResetHit", 0.2f);
    caller.invoke("ResetHit", 0.4f);
    caller.invoke("LateDisplay", 0.15f);
    caller.invokeRepeating("AnimateTraffic", 0.05f, 0.1f);
    // Both waiting entries of this name go, the one due at 0.2 s and the one due at 0.4 s.
    caller.cancelInvoke("ResetHit");
    EXPECT_FALSE(caller.isInvoking("ResetHit"));
    EXPECT_TRUE(caller.isInvoking("LateDisplay"));
    run(3);
    EXPECT_THAT(caller.framesOf("ResetHit"), ElementsAre());
    EXPECT_THAT(caller.framesOf("LateDisplay"), ElementsAre(2));
    EXPECT_THAT(caller.framesOf("AnimateTraffic"), ElementsAre(1, 2, 3));
    // Without a name it cancels whatever the component still has waiting, here just the repeating
    // call. The total then stays at 1 + 3 = 4.
    caller.cancelInvoke();
    EXPECT_FALSE(caller.isInvoking());
    run(3);
    EXPECT_EQ(caller.calls.size(), 4u);
}

TEST_F(DelayedCalls, ZeroDelayRunsAtTheNextProcessingNotInsideTheCaller) {
    // From a frame step, the next processing is step 7 of the same frame; from inside a delayed
    // call it is the next frame's.
    struct Scheduler : Component {
        std::vector<std::string> order;
        bool ranInsideInvoke = false;
        Scheduler() {
            bindMethod("Now", [this] {
                order.push_back("Now@" + std::to_string(Time::frameCount()));
                if (Time::frameCount() == 1) {
                    invoke("Again", 0.f);
                    // Had invoke run the method on the spot, its entry would already be the last
                    // one in the list.
                    ranInsideInvoke = !order.empty() && order.back().starts_with("Again");
                }
            });
            bindMethod("Again", [this] { order.push_back("Again@" + std::to_string(Time::frameCount())); });
        }
        void update() override {
            if (Time::frameCount() != 1) return;
            invoke("Now", 0.f);
            // Noted after the invoke, so a call made inside it would put "Now@1" ahead of
            // "update".
            order.push_back("update");
        }
        void lateUpdate() override {
            if (Time::frameCount() <= 2) order.push_back("lateUpdate@" + std::to_string(Time::frameCount()));
        }
    };
    auto& s = engine.createObject("S").addComponent<Scheduler>();
    run(3);
    EXPECT_FALSE(s.ranInsideInvoke);
    // The pass for delayed calls lies between update and lateUpdate. "Again" is due at once in
    // frame 1, but a pass does not pick up what is scheduled while it runs, so it waits for frame
    // 2.
    EXPECT_THAT(s.order, ElementsAre("update", "Now@1", "lateUpdate@1", "Again@2", "lateUpdate@2"));
}

TEST_F(DelayedCalls, RepeatingCallsRunAtMostOncePerPass) {
    caller.invokeRepeating("AnimateTraffic", 0.15f, 0.2f);
    caller.invokeRepeating("ResetHit", 0.f, 0.01f);  // ten repeats due per frame of 0.1 s
    run(6);
    // Due at 0.15, 0.35 and 0.55 s, which frames 2, 4 and 6 are the first to reach.
    EXPECT_THAT(caller.framesOf("AnimateTraffic"), ElementsAre(2, 4, 6));
    EXPECT_THAT(caller.framesOf("ResetHit"), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(caller.isInvoking("AnimateTraffic"));

    ScopedLogCapture log;
    caller.invokeRepeating("ResetHit", 1.f, 0.f);
    EXPECT_EQ(log.sink().lines().size(), 1u) << "a repeat rate of 0 is refused";
}

TEST_F(DelayedCalls, MissingMethodAndThrowingMethodAreLogged) {
    ScopedLogCapture log;
    caller.bindMethod("Explode", [] { throw std::runtime_error("exploded"); });
    caller.invoke("NoSuchMethod", 0.f);
    caller.invoke("Explode", 0.f);
    // Scheduled behind the two failing calls, so that it runs only if the pass survives both.
    caller.invoke("LateDisplay", 0.f);
    run(1);
    EXPECT_TRUE(log.sink().containsSubstring("NoSuchMethod"));
    EXPECT_TRUE(log.sink().contains("exploded"));
    for (auto& line : log.sink().lines()) EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_THAT(caller.framesOf("LateDisplay"), ElementsAre(1)) << "the pass goes on after a failure";
}

TEST_F(DelayedCalls, KeepRunningWhileSwitchedOffAndEndWithTheComponent) {
    struct Counter : Component {
        // The callback keeps a reference to the caller's counter, so that variable must live as
        // long as calls can still run.
        explicit Counter(int& n) { bindMethod("AnimateTraffic", [&n] { ++n; }); }
    };
    int count = 0;
    GameObject& host = engine.createObject("Host");
    Counter& counter = host.addComponent<Counter>(count);
    counter.invokeRepeating("AnimateTraffic", 0.05f, 0.1f);
    host.setActive(false);
    run(2);
    EXPECT_EQ(count, 2) << "delayed calls go on while the object is switched off";
    counter.setEnabled(false);
    run(1);
    EXPECT_EQ(count, 3) << "and while the component is disabled";

    engine.destroy(counter);
    run(3);
    // The repeats fall due at 0.05, 0.15, 0.25 and 0.35 s. The destroy is requested after frame 3
    // and carried out at the end of frame 4, behind that frame's delayed calls, so the fourth one
    // still counts.
    EXPECT_EQ(count, 4) << "the call due in the frame of the destroy still runs; none after";
    // No entry of the destroyed component may stay queued in the engine, since its callback would
    // belong to a component that is gone.
    EXPECT_EQ(engine.invokeCount(), 0u);
}

}  // namespace
}  // namespace rb
