// Tweens inside the engine frame: clocks, easing, delay, loops, killing, and dying with a target.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace rb {
namespace {

class Tweens : public ::testing::Test {
protected:
    // The default step of 0.1 s makes a frame count read as tenths of a second.
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) engine.runFrame(dt);
    }
    // Starts outside the 0 to 10 that fade writes, so a setter that has not run can be told from
    // one that wrote 0.
    float v = -1.f;
    int completed = 0;
    // Must stay declared above tweens, whose initialiser calls into it; members are built in
    // declaration order.
    Engine engine;
    TweenManager& tweens = engine.tweens();
    // Leaves the ease at its default, so tests that expect evenly spaced values chain
    // Ease::Linear.
    Tweener fade(float duration) {
        return tweens.value(0.f, 10.f, duration, [this](float x) { v = x; }).onComplete([this] { ++completed; });
    }
};

TEST_F(Tweens, EaseDefaultsToOutQuad) {
    fade(1.f);
    run(3);
    const float t = 0.3f;
    // With t = 0.3 this is 10 * 0.3 * 1.7 = 5.1, where a linear ease would give 3.
    EXPECT_NEAR(v, 10.f * t * (2 - t), 1e-4);
    EXPECT_NEAR(applyEase(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    float linear = -1.f;
    tweens.value(0.f, 10.f, 1.f, [&](float x) { linear = x; }).ease(Ease::Linear);
    run(1);
    EXPECT_NEAR(linear, 1.f, 1e-4);
}

TEST_F(Tweens, EasesStartAtZeroAndEndAtOne) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                   Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::OutBack}) {
        SCOPED_TRACE(static_cast<int>(e));
        EXPECT_NEAR(applyEase(e, 0.f), 0.f, 1e-5);
        EXPECT_NEAR(applyEase(e, 1.f), 1.f, 1e-5);
        EXPECT_NEAR(applyEase(e, 2.f), 1.f, 1e-5) << "progress is clamped";
    }
    EXPECT_GT(applyEase(Ease::OutBack, 0.8f), 1.f) << "overshoots before settling";
}

TEST_F(Tweens, RealTimeTweensRunWhileTheGameIsPaused) {
    float real = -1.f;
    fade(0.5f);
    tweens.value(0.f, 1.f, 0.5f, [&](float x) { real = x; }).ease(Ease::Linear).realTime();
    Time::setTimeScale(0.f);
    run(3);
    // Three frames of 0.1 s out of 0.5 s give 0.6, although the time scale is 0.
    EXPECT_NEAR(real, 0.6f, 1e-4);
    EXPECT_FLOAT_EQ(v, 0.f) << "a scaled tween advances by nothing";
    run(2);
    EXPECT_FLOAT_EQ(real, 1.f);
    EXPECT_EQ(completed, 0);
    // The one left is the paused fade; the real-time tween has finished and is no longer counted.
    EXPECT_EQ(tweens.count(), 1u);
}

TEST_F(Tweens, DelayHoldsTheStartAndCompletionRunsOnce) {
    std::vector<float> updates;
    fade(0.2f).delay(0.25f).ease(Ease::Linear).onUpdate([&](float k) { updates.push_back(k); });
    run(2);
    EXPECT_TRUE(updates.empty());
    run(3);  // the leftover 0.05 s of the third frame counts
    ASSERT_EQ(updates.size(), 3u);
    // The third frame ends at 0.3 s, which is 0.05 s past the delay, and 0.05 / 0.2 = 0.25. The
    // next frame adds 0.5, and the fifth would reach 1.25 but is held at 1.
    EXPECT_NEAR(updates[0], 0.25f, 1e-4);
    EXPECT_NEAR(updates[1], 0.75f, 1e-4);
    EXPECT_FLOAT_EQ(updates[2], 1.f);
    EXPECT_FLOAT_EQ(v, 10.f);
    EXPECT_EQ(completed, 1);
    run(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(Tweens, LoopsRestartAndCompleteAfterTheLast) {
    // The count is of plays in all, not of repeats after the first: 3 * 0.25 s ends at 0.75 s,
    // inside the eighth frame.
    fade(0.25f).loops(3).ease(Ease::Linear);
    run(2);
    // 0.2 s of a 0.25 s play is 0.8 of the way, so 8. Time left over at the end of a play carries
    // into the next, which the later values depend on.
    EXPECT_NEAR(v, 8.f, 1e-3);
    run(2);  // 0.4 s: 0.15 s into the second play
    EXPECT_NEAR(v, 6.f, 1e-3);
    run(3);  // 0.7 s: 0.2 s into the third
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(v, 8.f, 1e-3);
    run(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(v, 10.f);

    // A count of -1 has no last play, so the completion callback does not run however many plays
    // go by.
    TweenHandle forever = fade(0.1f).loops(-1);
    run(50);
    EXPECT_TRUE(tweens.isActive(forever));
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, KillWithOrWithoutCompleting) {
    TweenHandle quiet = fade(1.f);
    run(1);
    const float before = v;
    tweens.kill(quiet);
    EXPECT_FALSE(tweens.isActive(quiet));
    run(2);
    EXPECT_FLOAT_EQ(v, before);
    EXPECT_EQ(completed, 0);

    // InQuad has reached only 10 * 0.1 * 0.1 = 0.1 after one frame, so the 10 below can come only
    // from the completing kill setting the end value.
    TweenHandle done = fade(1.f).ease(Ease::InQuad);
    run(1);
    tweens.kill(done, true);
    EXPECT_FLOAT_EQ(v, 10.f);
    EXPECT_EQ(completed, 1);
    tweens.kill(done, true);
    EXPECT_EQ(completed, 1) << "a dead tween completes only once";
}

TEST_F(Tweens, DiesWithItsTarget) {
    GameObject& obj = engine.createObject("Bar");
    fade(1.f).target(obj.id());
    // No target is named here, yet the tween must still end when the object it moves is destroyed.
    Tweener moving = tweens.localPosition(obj.transform(), {10, 0, 0}, 1.f).ease(Ease::Linear);
    run(2);
    EXPECT_NEAR(obj.transform().localPosition().x, 2.f, 1e-4);
    engine.destroy(obj);
    run(1);  // the destroy lands at the end of this frame
    // Taken after the frame in which the object dies, since the fade may still write v during that
    // frame.
    const float before = v;
    run(2);
    EXPECT_FLOAT_EQ(v, before);
    EXPECT_EQ(completed, 0) << "dying is not completing";
    EXPECT_FALSE(tweens.isActive(moving));
    EXPECT_EQ(tweens.count(), 0u);

    // A target that dies between two advances.
    struct Holder : Component {};
    GameObject& other = engine.createObject("Other");
    Holder& h = other.addComponent<Holder>();
    // The target is the component's id, so destroying the component alone ends the tween while its
    // object lives on.
    fade(1.f).target(h.id());
    run(1);
    engine.destroy(h);
    run(1);
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(Tweens, ThrowingCallbackIsLoggedAndEndsOnlyThatTween) {
    ScopedLogCapture log;
    tweens.tween(1.f, [](float) { throw std::runtime_error("tween failed"); });
    fade(0.2f);
    run(3);
    EXPECT_TRUE(log.sink().contains("tween failed"));
    // A single line after three frames shows that the throwing tween was ended at its first
    // advance and not called again.
    EXPECT_EQ(log.sink().lines().size(), 1u);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, CallbacksMayStartAndKillTweens) {
    TweenHandle second;
    float chained = 0.f;
    fade(0.1f).onComplete([&] {
        ++completed;
        second = tweens.value(0.f, 1.f, 0.2f, [&](float x) { chained = x; }).ease(Ease::Linear);
    });
    // Does nothing of its own and lasts far beyond the test, so only the kill from the other
    // tween's completion can end it.
    TweenHandle victim = tweens.tween(1.f, [](float) {});
    fade(0.1f).onComplete([&] { tweens.kill(victim, true); });
    run(1);
    EXPECT_FALSE(tweens.isActive(victim));
    EXPECT_TRUE(tweens.isActive(second));
    EXPECT_FLOAT_EQ(chained, 0.f) << "a tween made during an advance starts in the next";
    run(1);
    // The first advance of the chained tween covers 0.1 s of its 0.2 s.
    EXPECT_NEAR(chained, 0.5f, 1e-4);
}

TEST_F(Tweens, ClearingFromACallbackEndsEveryTweenAndKeepsTheOnesItStarts) {
    float other = -1.f, fresh = -1.f;
    // This setter clears the tween it is running in, so it must not be called again: a second call
    // would clear the tween started by the first, and fresh would never move.
    tweens.tween(1.f, [&](float) {
        tweens.clear();
        tweens.value(0.f, 1.f, 0.2f, [&](float x) { fresh = x; }).ease(Ease::Linear);
    }).onComplete([this] { ++completed; });
    tweens.value(0.f, 1.f, 1.f, [&](float x) { other = x; });
    run(1);
    EXPECT_FLOAT_EQ(other, -1.f) << "cleared before its turn";
    EXPECT_EQ(completed, 0);
    // Only the tween started after the clear is counted.
    EXPECT_EQ(tweens.count(), 1u);
    run(1);
    EXPECT_NEAR(fresh, 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(other, -1.f);
}

// On its last frame, from its setter or its update callback: a quiet kill means no completion,
// a completing kill completes once.
TEST_F(Tweens, ATweenKilledByItsOwnCallbackCompletesOnlyAsTheKillSays) {
    struct Case {
        const char* name;
        bool fromSetter;
        bool complete;
        int completions;
    };
    const Case cases[] = {
        {"quiet kill from the setter", true, false, 0},
        {"quiet kill from the update", false, false, 0},
        {"completing kill from the setter", true, true, 1},
        {"completing kill from the update", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared by all the cases, so the count has to start again for each.
        completed = 0;
        TweenHandle self;
        // Takes self by reference because the handle is assigned only after the tween holding this
        // callback has been built. The isActive test keeps the callback from killing a tween that
        // has already ended.
        auto killAtEnd = [&](float k) {
            if (k >= 1.f && tweens.isActive(self)) tweens.kill(self, c.complete);
        };
        if (c.fromSetter)
            self = tweens.tween(0.15f, killAtEnd).onComplete([this] { ++completed; });
        else
            self = fade(0.15f).onUpdate(killAtEnd);
        // The first frame stops short of 0.15 s, the second reaches the end and triggers the kill,
        // and the third would expose a second completion.
        run(3);
        EXPECT_EQ(completed, c.completions);
        EXPECT_FALSE(tweens.isActive(self));
    }
}

}  // namespace
}  // namespace rb
