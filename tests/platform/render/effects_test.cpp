// Particle effects playing on enable and running out, and trails dropping and ageing points.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"

namespace rb {
namespace {

void runFor(Engine& engine, float seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60.f)); i < n; ++i) engine.runFrame(1 / 60.f);
}

TEST(Particles, PlayWhenSwitchedOnAndStopWhenSwitchedOff) {
    Engine engine;
    Particles* spark = nullptr;
    Particles* manual = nullptr;
    GameObject* effects = nullptr;
    {
        // As a scene builder sets them up: fields first, activation when the batch closes.
        Engine::CreationBatch batch(engine);
        effects = &engine.createObject("Effects");
        spark = &engine.createObject("Spark", &effects->transform()).addComponent<Particles>();
        manual = &engine.createObject("Manual", &effects->transform()).addComponent<Particles>();
        manual->playOnEnable = false;
        effects->setActive(false);
    }
    EXPECT_FALSE(spark->isPlaying());
    effects->setActive(true);
    EXPECT_TRUE(spark->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    manual->play();
    runFor(engine, 0.5f);
    EXPECT_NEAR(spark->time(), 0.5f, 1e-4);

    effects->setActive(false);
    EXPECT_FALSE(spark->isPlaying());
    EXPECT_FALSE(manual->isPlaying());
    effects->setActive(true);
    EXPECT_TRUE(spark->isPlaying());
    EXPECT_FLOAT_EQ(spark->time(), 0.f);  // from the start again
    EXPECT_FALSE(manual->isPlaying());
}

// A burst emits for its duration and plays on while what it threw out fades, a lifetime longer.
TEST(Particles, AnEffectThatDoesNotLoopEndsALifetimeAfterItsDurationOfGameTime) {
    Engine engine;
    Particles& once = engine.createObject("Burst").addComponent<Particles>();
    once.loop = false;
    once.duration = 0.35f;
    once.lifetime = 0.2f;
    Particles& looping = engine.createObject("Flame").addComponent<Particles>();
    looping.duration = 0.25f;
    once.play();
    looping.play();

    runFor(engine, 0.3f);
    EXPECT_TRUE(once.isPlaying());
    Time::setTimeScale(0.f);  // a stopped game clock holds the effect
    runFor(engine, 1.f);
    EXPECT_TRUE(once.isPlaying());
    Time::setTimeScale(1.f);
    runFor(engine, 0.1f);
    EXPECT_TRUE(once.isPlaying()) << "its last particles are still fading";
    runFor(engine, 0.2f);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looping.isPlaying());
    EXPECT_NEAR(looping.time(), 0.6f - 2 * 0.25f, 1e-4);

    looping.stop();
    EXPECT_FALSE(looping.isPlaying());
}

TEST(Trail, DropsPointsWhileEmittingAndLetsThemAgeOut) {
    Engine engine;
    GameObject& tyre = engine.createObject("Tyre");
    Trail& trail = tyre.addComponent<Trail>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.5f;

    for (int i = 1; i <= 12; ++i) {  // 0.2 units a frame: a point every third frame
        tyre.transform().setPosition({0, 0, 0.2f * i});
        engine.runFrame(1 / 60.f);
    }
    ASSERT_EQ(trail.points().size(), 4u);
    EXPECT_FLOAT_EQ(trail.points()[0].position.z, 0.2f);
    EXPECT_NEAR(trail.points()[1].position.z, 0.8f, 1e-5);

    trail.emitting = false;
    tyre.transform().setPosition({0, 0, 10});
    runFor(engine, 0.45f);
    ASSERT_EQ(trail.points().size(), 1u);  // the older ones have aged out, nothing new
    EXPECT_NEAR(trail.points()[0].position.z, 2.f, 1e-5);
    runFor(engine, 0.1f);
    EXPECT_TRUE(trail.points().empty());

    trail.emitting = true;
    engine.runFrame(1 / 60.f);
    ASSERT_EQ(trail.points().size(), 1u);
    tyre.setActive(false);
    tyre.setActive(true);
    EXPECT_TRUE(trail.points().empty());  // no streak from where it was switched off
}

}  // namespace
}  // namespace rb
