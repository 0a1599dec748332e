// The animator as a traffic car's hit reaction uses it: bool parameters start the flip or the
// crash clip, clips key child transforms, speed scales them and a finished clip hands over.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/animator.h"

namespace rb {
namespace {

constexpr float kFrame = 1 / 60.f;

void expectVec(const glm::vec3& got, const glm::vec3& want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

TEST(AnimationClip, SamplesKeysLinearlyAndHoldsTheEnds) {
    AnimationClip clip("Lift");
    // Added out of order; a second key at 0.5 replaces the first.
    clip.keyPosition("Body", 1.f, {0, 2, 0}).keyPosition("Body", 0.f, {0, 0, 0});
    clip.keyPosition("Body", 0.5f, {9, 9, 9}).keyPosition("Body", 0.5f, {0, 4, 0});
    EXPECT_FLOAT_EQ(clip.duration, 1.f);
    ASSERT_EQ(clip.tracks.size(), 1u);
    const auto& keys = clip.track("Body")->position;
    ASSERT_EQ(keys.size(), 3u);

    struct Case {
        float t;
        float y;
    };
    for (const Case& c : {Case{-1.f, 0.f}, Case{0.f, 0.f}, Case{0.25f, 2.f}, Case{0.5f, 4.f}, Case{0.75f, 3.f},
                          Case{1.f, 2.f}, Case{3.f, 2.f}})
        EXPECT_FLOAT_EQ(AnimationClip::sample(keys, c.t).y, c.y) << "t=" << c.t;
}

// A traffic car: the animator on the hit object, whose child "Model/Body" is what flips.
class HitAnimator : public ::testing::Test {
protected:
    HitAnimator() {
        car = &engine.createObject("HitEffect");
        GameObject& model = engine.createObject("Model", &car->transform());
        body = &engine.createObject("Body", &model.transform());
        body->transform().setLocalPosition(rest);

        flip = AnimationClip::create("Flip");
        flip->keyPosition("Model/Body", 0.f, {0, 0.5f, 0})
            .keyPosition("Model/Body", 0.5f, {0, 3.f, 0})
            .keyPosition("Model/Body", 1.f, {0, 0.5f, 0});
        flip->keyRotation("Model/Body", 0.f, {0, 0, 0}).keyRotation("Model/Body", 1.f, {0, 0, 180});
        crash = AnimationClip::create("Crash");
        crash->keyRotation("Model/Body", 0.f, {0, 0, 0}).keyRotation("Model/Body", 0.6f, {0, 90, 0});
        crash->duration = 2.f;  // holds the crashed pose

        controller = AnimatorController::create();
        controller->addState("Idle", nullptr)
            .addState("Flip", flip, "Idle")
            .addState("Crash", crash)
            .addTransition("Is2ndFlip", true, "Flip")
            .addTransition("IsColide", true, "Crash", "Idle");

        animator = &car->addComponent<Animator>();
        animator->setController(controller);
    }
    void runFor(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.runFrame(kFrame);
    }
    glm::vec3 bodyPos() const { return body->transform().localPosition(); }
    glm::vec3 bodyEuler() const { return body->transform().localEulerAngles(); }

    Engine engine;
    GameObject* car = nullptr;
    GameObject* body = nullptr;
    const glm::vec3 rest{0, 0.5f, 0};
    std::shared_ptr<AnimationClip> flip, crash;
    std::shared_ptr<AnimatorController> controller;
    Animator* animator = nullptr;
};

TEST_F(HitAnimator, ABoolChangeStartsItsClipWhichKeysTheChildPose) {
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FALSE(animator->isPlaying());
    runFor(0.5f);
    expectVec(bodyPos(), rest);

    animator->setBool("Is2ndFlip", true);
    EXPECT_EQ(animator->currentState(), "Flip");
    EXPECT_TRUE(animator->getBool("Is2ndFlip"));
    EXPECT_TRUE(animator->isPlaying());
    runFor(0.25f);
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-4);
    expectVec(bodyPos(), {0, 1.75f, 0});
    expectVec(bodyEuler(), {0, 0, 45});

    // Setting the value it already has fires nothing; the clip goes on.
    animator->setBool("Is2ndFlip", true);
    EXPECT_NEAR(animator->stateTime(), 0.25f, 1e-4);
    // The game resets both flags before each hit, so a new hit restarts the clip.
    animator->setBool("Is2ndFlip", false);
    animator->setBool("Is2ndFlip", true);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.f);
    expectVec(bodyPos(), {0, 0.5f, 0});  // the first key applies at once
}

TEST_F(HitAnimator, SpeedScalesTheClipAndZeroFreezesIt) {
    animator->setBool("Is2ndFlip", true);
    animator->speed = 0.f;
    runFor(0.5f);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.f);
    expectVec(bodyEuler(), {0, 0, 0});
    EXPECT_TRUE(animator->isPlaying());  // frozen, not finished

    animator->speed = 1.65f;
    runFor(0.2f);
    EXPECT_NEAR(animator->stateTime(), 0.33f, 1e-4);
    expectVec(bodyEuler(), {0, 0, 0.33f * 180.f}, 1e-2f);

    // Animators run on game time: the paused game's tiny time scale all but stops them.
    Time::setTimeScale(0.0001f);
    runFor(1.f);
    EXPECT_NEAR(animator->stateTime(), 0.33f, 1e-3);
}

TEST_F(HitAnimator, AClipThatEndsGoesToItsNextStateWhichRestoresTheRestPose) {
    animator->setBool("Is2ndFlip", true);
    runFor(0.9f);
    EXPECT_EQ(animator->currentState(), "Flip");
    runFor(0.2f);  // 1.1 s: past the end of the one-second flip
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-4);  // the time past the end carries over
    expectVec(bodyPos(), rest);
    expectVec(bodyEuler(), {0, 0, 0});
    EXPECT_FALSE(animator->isPlaying());
}

TEST_F(HitAnimator, AClipWithNoNextStateHoldsItsLastPose) {
    animator->setBool("IsColide", true);
    EXPECT_EQ(animator->currentState(), "Crash");
    runFor(1.f);
    expectVec(bodyEuler(), {0, 90, 0});
    expectVec(bodyPos(), rest);  // position is not keyed by the crash clip
    EXPECT_TRUE(animator->isPlaying());  // its duration runs to 2 s
    runFor(1.5f);
    EXPECT_FALSE(animator->isPlaying());
    EXPECT_EQ(animator->currentState(), "Crash");
    EXPECT_FLOAT_EQ(animator->stateTime(), 2.f);
    expectVec(bodyEuler(), {0, 90, 0});
}

TEST_F(HitAnimator, TransitionsFromAStateOnlyFireInThatState) {
    animator->setBool("Is2ndFlip", true);
    animator->setBool("IsColide", true);  // only from Idle
    EXPECT_EQ(animator->currentState(), "Flip");
    animator->setBool("IsColide", false);
    runFor(1.1f);
    ASSERT_EQ(animator->currentState(), "Idle");
    animator->setBool("IsColide", true);
    EXPECT_EQ(animator->currentState(), "Crash");
}

TEST_F(HitAnimator, ALoopingClipWraps) {
    auto spin = AnimationClip::create("Spin", true);
    spin->keyRotation("Model/Body", 0.f, {0, 0, 0}).keyRotation("Model/Body", 1.f, {0, 0, 100});
    controller->addState("Spin", spin);
    ASSERT_TRUE(animator->play("Spin"));
    runFor(2.5f);
    EXPECT_NEAR(animator->stateTime(), 0.5f, 1e-3);
    expectVec(bodyEuler(), {0, 0, 50}, 0.1f);
    EXPECT_TRUE(animator->isPlaying());
}

TEST_F(HitAnimator, AnAnimatorThatIsOffKeepsValuesAndStartsOverWhenSwitchedOn) {
    animator->setBool("Is2ndFlip", true);
    runFor(0.5f);
    car->setActive(false);
    EXPECT_FALSE(animator->isPlaying());
    animator->setBool("Is2ndFlip", false);
    animator->setBool("IsColide", true);  // stored only
    EXPECT_TRUE(animator->getBool("IsColide"));
    car->setActive(true);
    EXPECT_EQ(animator->currentState(), "Idle");  // the default state, with the rest pose back
    expectVec(bodyPos(), rest);

    // The opening camera move is an animator switched on for a while.
    animator->setEnabled(false);
    animator->setBool("IsColide", false);
    animator->setEnabled(true);
    animator->setBool("Is2ndFlip", true);
    EXPECT_EQ(animator->currentState(), "Flip");
}

TEST_F(HitAnimator, UnknownNamesAreHandledQuietlyOrWithAWarning) {
    EXPECT_FALSE(animator->getBool("Nope"));
    EXPECT_FALSE(animator->hasParameter("Nope"));
    animator->setBool("Nope", true);
    EXPECT_TRUE(animator->hasParameter("Nope"));
    EXPECT_TRUE(animator->getBool("Nope"));
    EXPECT_EQ(animator->currentState(), "Idle");

    ScopedLogCapture log;
    EXPECT_FALSE(animator->play("Roll"));
    EXPECT_TRUE(log->containsSubstring("no state 'Roll'"));
    EXPECT_EQ(animator->currentState(), "Idle");

    // A clip keying a path that is not there animates what is.
    flip->keyPosition("Model/Missing", 0.f, {1, 1, 1});
    animator->setBool("Is2ndFlip", true);
    runFor(0.5f);
    expectVec(bodyPos(), {0, 3.f, 0});
}

TEST(Animator, WithoutAControllerItDoesNothing) {
    Engine engine;
    Animator& a = engine.createObject("Cam").addComponent<Animator>();
    a.setBool("Open", true);
    engine.runFrame(kFrame);
    EXPECT_EQ(a.currentState(), "");
    EXPECT_FALSE(a.isPlaying());
}

}  // namespace
}  // namespace rb
