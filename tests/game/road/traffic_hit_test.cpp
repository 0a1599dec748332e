#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/road/traffic_scene.h"

namespace rb::game::test {
namespace {

// The player's model rides behind traffic car 0: outside its hit volume, then inside it (and
// still clear of its body box).
const glm::vec3 kBehindHitVolume{0.f, 0.f, -5.5f};
const glm::vec3 kInHitVolume{0.f, 0.f, -2.75f};

class TrafficHitTest : public TrafficScene {
protected:
    // A traffic car on the road behind which the player's model waits; the near-miss body is
    // left out so that only the hit reaction runs.
    void setUpHit(Gametype type = Gametype::infinite, Splash::Mode mode = Splash::Mode::OneWay,
                  float yaw = 0.f) {
        begin(type, mode);
        bodyBox->setEnabled(false);
        gm->cameraCounter = 0;  // no blink of the player's body in these tests
        place(0, {laneX[0], 0.5f, 300.f}, yaw);
        ride(0, kBehindHitVolume);
        seconds(0.3);
        expectNoErrors();
    }
    // Moves the model into the hit volume and steps until the car reacts (every reaction plays
    // the crash or the hit sound).
    void hit() {
        ride(0, kInHitVolume);
        const int before = sounds->audioSource->oneShotCount();
        for (int i = 0; i < 10 && sounds->audioSource->oneShotCount() == before; ++i) frames(1);
        ASSERT_GT(sounds->audioSource->oneShotCount(), before) << "no hit";
    }
    void leave() {
        ride(0, kBehindHitVolume);
        frames(3);
    }
};

TEST_F(TrafficHitTest, TheEffectFindsItsCarAnimatorAndBody) {
    setUpHit();
    EXPECT_EQ(effect(0).realignableObject.get(), &tcar(0));
    EXPECT_EQ(effect(0).currentAnim.get(), effect(0).gameObject().getComponent<Animator>());
    EXPECT_EQ(effect(0).rb.get(), tcar(0).rigid.get());
}

TEST_F(TrafficHitTest, UnderNitroAHitKnocksTheCarAwayAndCostsNothing) {
    setUpHit();
    gm->isBoosterActive = true;
    car->speed = 150.f;
    hit();

    EXPECT_FLOAT_EQ(animator(0).speed, 1.65f);
    EXPECT_TRUE(animator(0).getBool("IsColide"));
    EXPECT_FALSE(animator(0).getBool("Is2ndFlip"));
    EXPECT_TRUE(gm->isAIAnimRun);
    EXPECT_EQ(gm->hitAward, 1);
    EXPECT_EQ(oneShotsOf(inClip), 1);
    EXPECT_EQ(oneShotsOf(crashClip), 0);  // no crash reaction
    EXPECT_FALSE(car->isHitWithAI);
    EXPECT_EQ(gm->playerhealthcount, 3);

    Time::setTimeScale(0.5f);
    seconds(1.4);  // 0.7 s of game time
    EXPECT_TRUE(isOn(0));
    seconds(0.2);
    EXPECT_FALSE(isOn(0));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(gm->isAIAnimRun);
    EXPECT_FALSE(animator(0).getBool("IsColide"));
    EXPECT_FALSE(animator(0).getBool("Is2ndFlip"));
    expectNoErrors();
}

TEST_F(TrafficHitTest, ASlowHitShovesAndBlinksTheCarWithoutDamage) {
    setUpHit();
    car->speed = 20.f;
    const float vzBefore = tcar(0).rigid->velocity().z;
    hit();
    follow->car.reset();  // the model stays put while the shoved car drives off

    // Shoved ahead by 3.5 x 20 and spun about its up axis (as fast as the car may turn).
    EXPECT_GT(tcar(0).rigid->velocity().z, vzBefore + 50.f);
    EXPECT_NEAR(std::abs(tcar(0).rigid->angularVelocity().y), 2.5f, 0.1f);
    EXPECT_FALSE(gm->isAIAnimRun);
    EXPECT_TRUE(car->isHitWithAI);
    EXPECT_EQ(oneShotsOf(crashClip), 1);  // the run controller's crash reaction
    EXPECT_EQ(oneShotsOf(inClip), 0);
    EXPECT_EQ(gm->playerhealthcount, 3);
    EXPECT_FALSE(animator(0).getBool("IsColide"));
    EXPECT_FALSE(animator(0).getBool("Is2ndFlip"));

    // The blink: collider off at once, the model off, on, off again.
    Kesh_TrafficCar& c = tcar(0);
    EXPECT_FALSE(c.AIcollider->activeSelf());
    EXPECT_TRUE(c.AnimObj->activeSelf());
    seconds(0.35);
    EXPECT_FALSE(c.AnimObj->activeSelf());
    // A second hit now restarts the blink instead of running a second one beside it.
    effect(0).onTriggerEnter(*modelBox);
    seconds(0.15);  // the first blink would show the model again here
    EXPECT_FALSE(c.AnimObj->activeSelf());
    EXPECT_FALSE(c.AIcollider->activeSelf());
    seconds(0.3);  // 0.45 s into the second blink
    EXPECT_TRUE(c.AnimObj->activeSelf());
    EXPECT_TRUE(isOn(0));

    seconds(0.4);  // 0.75 s after the second hit the car leaves the road
    EXPECT_FALSE(isOn(0));
    EXPECT_FALSE(car->isHitWithAI);
    EXPECT_EQ(gm->playerhealthcount, 3);
    expectNoErrors();
}

struct DamageCase {
    const char* name;
    Splash::Gametype type;
    int healthAfter;
};

class TrafficDamageTest : public TrafficHitTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(TrafficDamageTest, ADamagingHitCrashesTheCarAndTakesHealthOnlyInEndlessAndChallenge) {
    const DamageCase& c = GetParam();
    setUpHit(c.type);
    car->speed = 100.f;
    hit();

    EXPECT_FLOAT_EQ(animator(0).speed, 1.f);
    EXPECT_TRUE(animator(0).getBool("IsColide"));
    EXPECT_TRUE(gm->isAIAnimRun);
    EXPECT_TRUE(car->isHitWithAI);
    EXPECT_EQ(oneShotsOf(inClip), 1);
    EXPECT_EQ(oneShotsOf(crashClip), 1);
    EXPECT_TRUE(gm->EngineSource->mute());
    EXPECT_EQ(gm->playerhealthcount, c.healthAfter);
    EXPECT_EQ(gm->hitAward, 0);
    EXPECT_FALSE(gm->isGameOver);

    Time::setTimeScale(0.5f);  // as if something had slowed the clock
    seconds(1.6);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(gm->isAIAnimRun);
    EXPECT_FALSE(car->isHitWithAI);
    EXPECT_FALSE(isOn(0));
    EXPECT_FALSE(effect(0).isoneTimeHit);
    expectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(GameTypes, TrafficDamageTest,
                         ::testing::Values(DamageCase{"Endless", Splash::Gametype::infinite, 2},
                                           DamageCase{"Challenge", Splash::Gametype::Challenge, 2},
                                           DamageCase{"Mission", Splash::Gametype::Mission, 3},
                                           DamageCase{"FreeMode", Splash::Gametype::freeMode, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrafficHitTest, OneContactTakesOneHeartHoweverOftenTheModelReenters) {
    setUpHit();
    car->speed = 100.f;
    hit();
    EXPECT_EQ(gm->playerhealthcount, 2);
    leave();
    hit();
    leave();
    hit();
    EXPECT_EQ(gm->playerhealthcount, 2);
    EXPECT_EQ(oneShotsOf(crashClip), 3);  // each entry still crashes

    leave();
    seconds(0.8);  // the reset after the last entry ends the contact
    EXPECT_FALSE(isOn(0));
    EXPECT_FALSE(effect(0).isoneTimeHit);

    place(0, {laneX[0], 0.5f, 600.f});
    ride(0, kBehindHitVolume);
    seconds(0.3);
    gm->isAIAnimRun = false;
    hit();
    EXPECT_EQ(gm->playerhealthcount, 1);
}

TEST_F(TrafficHitTest, AHitAbove250EndsAnEndlessRunAtOnce) {
    setUpHit();
    car->speed = 251.f;
    hit();
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_TRUE(gm->lvlFailPanel->activeSelf());
}

TEST_F(TrafficHitTest, TheFlipDirectionFollowsTheCarsHeading) {
    struct Case {
        float yaw;
        bool secondFlip;
    };
    const Case cases[] = {{0.f, false}, {90.f, false}, {159.5f, false}, {160.5f, true}, {180.f, true}, {300.f, true}};
    // Two-way traffic keeps whatever heading it has.
    setUpHit(Gametype::infinite, Splash::Mode::TwoWay);
    gm->isBoosterActive = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        place(0, {laneX[1], 0.5f, 300.f}, c.yaw);
        ride(0, kBehindHitVolume);
        seconds(0.3);
        hit();
        EXPECT_EQ(animator(0).getBool("Is2ndFlip"), c.secondFlip);
        EXPECT_EQ(animator(0).getBool("IsColide"), !c.secondFlip);
        leave();
        seconds(0.8);
        ASSERT_FALSE(isOn(0));
    }
}

// The pool may place a hit car again before its reset runs (it fell behind in the meantime):
// it comes back upright and whole, and stays on the road, while the pending reset still
// releases the player on time.
TEST_F(TrafficHitTest, ACarPlacedAgainMidHitComesBackUprightAndStays) {
    struct Case {
        const char* name;
        float speed;
        bool nitro;
    };
    const Case cases[] = {{"damaging", 100.f, false}, {"under nitro", 150.f, true}, {"slow", 20.f, false}};
    setUpHit();
    auto crash = AnimationClip::create("crash");
    crash->keyPosition("AnimObj", 0.f, {0.f, 0.f, 0.f}).keyPosition("AnimObj", 0.75f, {1.5f, 2.f, 3.f});
    crash->keyRotation("AnimObj", 0.f, {0.f, 0.f, 0.f}).keyRotation("AnimObj", 0.75f, {0.f, 0.f, 180.f});
    auto ctrl = AnimatorController::create();
    ctrl->addState("Idle", nullptr).addState("Crash", crash);
    ctrl->addTransition("IsColide", true, "Crash").addTransition("IsColide", false, "Idle", "Crash");
    animator(0).setController(ctrl);
    Kesh_TrafficCar& c0 = tcar(0);
    const Transform& model = c0.AnimObj->transform();
    const auto upright = [&] {
        EXPECT_EQ(animator(0).currentState(), "Idle");
        EXPECT_NEAR(glm::length(model.localPosition()), 0.f, 1e-4f);
        EXPECT_NEAR(std::abs(model.localRotation().w), 1.f, 1e-4f);
        EXPECT_TRUE(c0.AnimObj->activeSelf());
        EXPECT_TRUE(c0.AIcollider->activeSelf());
        EXPECT_TRUE(isOn(0));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place(0, {laneX[0], 0.5f, 300.f});
        ride(0, kBehindHitVolume);
        seconds(0.3);
        gm->isAIAnimRun = false;
        gm->isBoosterActive = c.nitro;
        car->speed = c.speed;
        hit();
        follow->car.reset();
        seconds(0.4);
        if (c.speed >= 25.f) {
            ASSERT_GT(glm::length(model.localPosition()), 0.5f) << "mid-crash";
        }

        place(0, {laneX[0], 0.5f, 900.f});
        upright();
        EXPECT_FALSE(animator(0).getBool("IsColide"));
        EXPECT_FALSE(animator(0).getBool("Is2ndFlip"));
        EXPECT_FALSE(effect(0).isoneTimeHit);

        seconds(0.5);  // past the reset of the hit
        upright();
        EXPECT_FALSE(gm->isAIAnimRun);
        EXPECT_FALSE(car->isHitWithAI);
        seconds(2.f);  // past the end of a blink
        upright();
        gm->isBoosterActive = false;
        expectNoErrors();
    }
}

}  // namespace
}  // namespace rb::game::test
