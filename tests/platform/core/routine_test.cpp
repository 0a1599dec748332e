// Waiting routines: when each kind of wait resumes, what ends a routine, child routines.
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
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Steps an engine through frames of fixed length and compares a journal with the lines expected.
// Routines and a Host component share that journal; many entries carry the frame count ("end@4"),
// so their order shows where in a frame a routine resumed and the suffix shows which frame.
// Started from a test body, a routine runs up to its first wait inside startRoutine, before any
// frame, hence the "@0" lines. Several tests also check that no routine is left in the engine.
std::string at(const std::string& what) { return what + "@" + std::to_string(Time::frameCount()); }

// Writes its frame steps to the journal so that resumptions can be placed within the frame.
class Host : public Component {
public:
    explicit Host(Journal& j) : j_(&j) {}
    void update() override { j_->push_back(at("update")); }
    void lateUpdate() override { j_->push_back(at("lateUpdate")); }

private:
    Journal* j_;
};

// The members are built from top to bottom, each of the last three from those before it, and torn
// down in reverse, so their order must stay.
class Routines : public ::testing::Test {
protected:
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.runFrame(dt);
    }
    // Routines are resumed at steps 7 and 10; keep only what they wrote.
    Journal routineLines() const {
        // Filters by prefix, so a routine's own text must not begin with "update" or "lateUpdate";
        // lines from a hook, such as "render", would stay.
        Journal out;
        for (auto& s : j)
            if (!s.starts_with("update") && !s.starts_with("lateUpdate")) out.push_back(s);
        return out;
    }
    Journal j;  // outlives the engine, whose teardown still reports
    Engine engine;
    GameObject& obj = engine.createObject("Obj");
    Host& host = obj.addComponent<Host>(j);
};

// Writes once before the wait and once after it, so a journal shows both the start and the wake-up
// frame. The coroutine keeps a reference to the journal, which must outlive it.
Routine waitScaled(Journal& j, double t) {
    j.push_back(at("begin"));
    co_await seconds(t);
    j.push_back(at("end"));
}

Routine waitReal(Journal& j, double t) {
    co_await realSeconds(t);
    j.push_back(at("real"));
}

TEST_F(Routines, RunToTheFirstWaitInsideStartThenOnTheScaledClock) {
    RoutineHandle h = host.startRoutine(waitScaled(j, 0.35));
    EXPECT_TRUE(h);
    EXPECT_THAT(j, ElementsAre("begin@0"));
    // Frames of 0.1 add up to 0.3 after the third and 0.4 after the fourth, so a wait of 0.35 ends
    // in frame 4; the fifth would show a second resumption.
    run(5);
    EXPECT_THAT(routineLines(), ElementsAre("begin@0", "end@4"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    Time::setTimeScale(0.f);
    host.startRoutine(waitScaled(j, 0.05));
    host.startRoutine(waitReal(j, 0.25));
    // The real wait of 0.25 is over in frame 3 (0.3), measured by the step given to runFrame. The
    // scaled clock gains nothing in ten frames, then 0.1 in frame 11, enough for 0.05.
    run(10);
    EXPECT_THAT(routineLines(), ElementsAre("begin@0", "real@3"));
    Time::setTimeScale(1.f);
    run(1);
    EXPECT_THAT(routineLines(), ElementsAre("begin@0", "real@3", "end@11"));
}

TEST_F(Routines, FrameWaitsResumeAtTheirPlaceInTheFrame) {
    struct Starter : Component {
        Journal* j;
        explicit Starter(Journal& journal) : j(&journal) {}
        static Routine frames(Journal& j) {
            co_await nextFrame();
            j.push_back(at("next"));
            co_await endOfFrame();
            j.push_back(at("endOfFrame"));
            co_await endOfFrame();
            j.push_back(at("endOfFrame"));
        }
        void update() override {
            if (Time::frameCount() == 1) startRoutine(frames(*j));
        }
    };
    obj.addComponent<Starter>(j);
    bool rendered = false;
    engine.addHook(FramePhase::Render, [&] {
        rendered = true;
        j.push_back(at("render"));
    });
    run(3);
    ASSERT_TRUE(rendered);
    // Started during frame 1's frame steps: the next frame's step 7 (between update and late
    // update), then the end of that same frame, after render, then the end of the next one.
    EXPECT_THAT(j, ElementsAre("update@1", "lateUpdate@1", "render@1",  //
                               "update@2", "next@2", "lateUpdate@2", "render@2", "endOfFrame@2",  //
                               "update@3", "lateUpdate@3", "render@3", "endOfFrame@3"));
}

TEST_F(Routines, UntilWaitsForItsPredicateAndNeverResumesInTheSuspendingFrame) {
    bool open = false;
    auto gate = [](Journal& j, bool& flag) -> Routine {
        // Frames 1 and 2 find the flag false; it is set between frames, so the check in frame 3
        // lets the routine through.
        co_await until([&flag] { return flag; });
        j.push_back(at("through"));
        co_await until([] { return true; });  // already true: goes straight on
        j.push_back(at("again"));
        // A wait of zero still gives up the rest of the frame: "again" is written in frame 3,
        // "zero" in frame 4.
        co_await seconds(0);
        j.push_back(at("zero"));
    };
    host.startRoutine(gate(j, open));
    run(2);
    EXPECT_THAT(routineLines(), ElementsAre());
    open = true;
    run(3);
    EXPECT_THAT(routineLines(), ElementsAre("through@3", "again@3", "zero@4"));
}

TEST_F(Routines, StopSwitchOffAndDestroyEndThem) {
    // The name is taken by value because it is read after the full expression that made it has
    // ended; a reference would dangle at the first resumption.
    auto ticker = [](Journal& j, std::string name) -> Routine {
        for (;;) {
            co_await nextFrame();
            j.push_back(name);
        }
    };
    RoutineHandle a = host.startRoutine(ticker(j, "a"));
    GameObject& child = engine.createObject("Child", &obj.transform());
    Host& childHost = child.addComponent<Host>(j);
    childHost.startRoutine(ticker(j, "child"));
    GameObject& other = engine.createObject("Other");
    Host& otherHost = other.addComponent<Host>(j);
    otherHost.startRoutine(ticker(j, "other"));
    host.setEnabled(false);  // disabling the component is not switching the object off
    run(1);
    EXPECT_THAT(routineLines(), ElementsAre("a", "child", "other"));

    host.stopRoutine(a);
    host.setEnabled(true);
    j.clear();
    run(1);
    EXPECT_THAT(routineLines(), ElementsAre("child", "other"));

    // Switching a parent off ends the routines below it, and they stay ended when it is back.
    obj.setActive(false);
    obj.setActive(true);
    engine.destroy(other);
    j.clear();
    run(3);
    EXPECT_THAT(routineLines(), ElementsAre("other")) << "destroy waits for the end of the frame";
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsAnError) {
    ScopedLogCapture log;
    obj.setActive(false);
    RoutineHandle h = host.startRoutine(waitScaled(j, 0.1));
    EXPECT_FALSE(h);
    EXPECT_TRUE(j.empty()) << "the routine never ran";
    ASSERT_EQ(log.sink().lines().size(), 1u);
    EXPECT_EQ(log.sink().lines()[0].level, LogLevel::Error);
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, NamedRoutinesStartAndStopByName) {
    struct Named : Component {
        int ticks = 0;
        Routine tick() {
            for (;;) {
                // Counted before the wait: one tick inside startRoutine and one in each of two
                // frames make 3.
                ++ticks;
                co_await nextFrame();
            }
        }
        Named() { bindRoutine("Tick", &Named::tick); }
    };
    ScopedLogCapture log;
    Named& n = obj.addComponent<Named>();
    EXPECT_TRUE(n.startRoutine("Tick"));
    run(2);
    EXPECT_EQ(n.ticks, 3);
    n.stopRoutine("Tick");
    run(2);
    EXPECT_EQ(n.ticks, 3);
    EXPECT_FALSE(n.startRoutine("Nope"));
    // One line in all: the unknown name is reported, while the start and stop of "Tick" log
    // nothing.
    EXPECT_EQ(log.sink().lines().size(), 1u);
}

TEST_F(Routines, ChildRoutineRunsToItsEndBeforeTheParentGoesOn) {
    auto child = [](Journal& j, int frames) -> Routine {
        j.push_back(at("child begin"));
        // With 0 the loop never waits and the child finishes inside the parent's co_await; with 2
        // it is resumed in frames 1 and 2 and ends in frame 2.
        for (int i = 0; i < frames; ++i) co_await nextFrame();
        j.push_back(at("child end"));
    };
    // The captured child lives in this closure, not in the coroutine's frame, so parent must stay
    // alive until its routine has ended.
    auto parent = [child](Journal& j) -> Routine {
        j.push_back(at("parent begin"));
        co_await child(j, 0);  // ends at once: no wait in between
        j.push_back(at("after instant child"));
        co_await child(j, 2);
        j.push_back(at("parent end"));
    };
    host.startRoutine(parent(j));
    EXPECT_THAT(j, ElementsAre("parent begin@0", "child begin@0", "child end@0", "after instant child@0",
                               "child begin@0"));
    run(4);
    // The parent goes on in the very pass in which its child ends.
    EXPECT_THAT(routineLines(), ElementsAre("parent begin@0", "child begin@0", "child end@0",
                                            "after instant child@0", "child begin@0", "child end@2",
                                            "parent end@2"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(Routines, StoppingTheParentEndsTheChild) {
    auto child = [](Journal& j) -> Routine {
        for (;;) {
            co_await nextFrame();
            j.push_back("child tick");
        }
    };
    auto parent = [child](Journal& j) -> Routine {
        co_await child(j);
        j.push_back("parent end");
    };
    RoutineHandle h = host.startRoutine(parent(j));
    run(1);
    // The handle is the parent's, which is suspended on the child at this point. One tick from
    // frame 1 and none from the two later frames shows that the child went with it.
    host.stopRoutine(h);
    run(2);
    EXPECT_THAT(routineLines(), ElementsAre("child tick"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

// A routine that ends itself (switches its object off, or stops its component's routines) and
// then awaits another: the other never starts, and nothing is left running.
TEST_F(Routines, ARoutineEndedByItsOwnStepStartsNoChild) {
    auto child = [](Journal& j) -> Routine {
        for (;;) {
            // Written before the wait, so even a child that ran only its first step would leave a
            // trace.
            j.push_back("child tick");
            co_await nextFrame();
        }
    };
    for (bool switchOff : {true, false}) {
        SCOPED_TRACE(switchOff ? "switched off" : "stopped");
        j.clear();
        auto parent = [child, switchOff](Journal& j, Host& h) -> Routine {
            if (switchOff)
                h.gameObject().setActive(false);
            else
                h.stopAllRoutines();
            co_await child(j);
            j.push_back("parent end");
        };
        // The first pass leaves the object switched off, and a routine cannot be started on an
        // inactive object, so it is switched on again here.
        obj.setActive(true);
        host.startRoutine(parent(j, host));
        run(3);
        EXPECT_THAT(routineLines(), IsEmpty());
        EXPECT_EQ(engine.routineCount(), 0u);
    }
}

TEST_F(Routines, AnExceptionEndsTheRoutineAndIsLogged) {
    ScopedLogCapture log;
    auto faulty = [](Journal& j) -> Routine {
        co_await nextFrame();
        j.push_back("before");
        throw std::runtime_error("routine failed");
        j.push_back("after");
    };
    host.startRoutine(faulty(j));
    host.startRoutine(waitScaled(j, 0.15));
    // The throw comes in frame 1 and does not reach runFrame's caller; the second routine still
    // wakes in frame 2, when 0.2 has passed its 0.15.
    run(3);
    EXPECT_TRUE(log.sink().contains("routine failed"));
    EXPECT_THAT(routineLines(), ElementsAre("begin@0", "before", "end@2"));
    EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace
}  // namespace rb
