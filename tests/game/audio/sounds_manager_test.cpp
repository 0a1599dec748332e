/*
 * Checks the component that holds the game's five audio sources and its effect clips. Its start
 * seeds those of the four stored volumes that are missing and applies them to four sources; the
 * engine source keeps its own volume. Each effect method then plays one clip on the effects
 * source, while the engine has a looping source of its own. The fixture builds a complete manager,
 * and a test steps one frame to run the start before it reads volumes, play counts and recorded
 * one-shots.
 */
#include <gtest/gtest.h>

#include "game/audio/sounds_manager.h"
#include "game/game_fixture.h"
#include "platform/audio/vibration.h"

namespace rb::game {
namespace {

using test::GameFixture;

class SoundsManagerTest : public GameFixture {
protected:

    AudioSource& source(const char* name, float volume) {
        auto& s = engine().createObject(name).addComponent<AudioSource>();
        // The source stays silent until something plays it, so a play count above 0 is the
        // manager's doing.
        s.playOnAwake = false;
        s.setVolume(volume);
        return s;
    }
    // A manager with every source set (each at volume 0.9, so that a volume that was not applied
    // shows) and every clip a distinct silence.
    SoundsManager& fullManager() {
        // The manager is created before the sources it refers to, so the batch has to stay open
        // until they are all assigned.
        Engine::CreationBatch batch(engine());
        auto& sm = engine().createObject("SoundsManager").addComponent<SoundsManager>();
        sm.audioSource = source("audioSource", 0.9f);
        sm.EngineSource = source("EngineSource", 0.9f);
        sm.bgSource = source("bgSource", 0.9f);
        sm.boosterSource = source("boosterSource", 0.9f);
        sm.pickUpSource = source("pickUpSource", 0.9f);
        // Each pass makes a new clip. They share the name "clip" but not the pointer, and the
        // effect test tells them apart by pointer.
        for (auto* c : {&sm.InClip, &sm.OutClip, &sm.BtnSound, &sm.TickSound, &sm.Right, &sm.Left, &sm.Purchase,
                        &sm.Sensitivity, &sm.crashSound, &sm.PassCarSound, &sm.prefectSound, &sm.BrakeSound,
                        &sm.resumesound, &sm.carPurchaseSound, &sm.startGamesound, &sm.BoosterpickupSound,
                        &sm.CoinPickUpSound})
            *c = AudioClip::silence("clip", 0.5f);
        sm.EngineSource->setClip(AudioClip::silence("engine", 2.f));
        sm.EngineSource->setLoop(true);
        return sm;
    }
};

TEST_F(SoundsManagerTest, FirstRunSeedsTheFourVolumesAndAppliesThemButNotToTheEngine) {
    SoundsManager& sm = fullManager();
    EXPECT_EQ(SoundsManager::instance.get(), &sm);  // registered on creation, before its start
    frames(1);
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 0.312f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Music"), 0.195f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Nos"), 0.77f);
    EXPECT_FLOAT_EQ(prefs().getFloat("pickups"), 0.36f);
    // Sound drives audioSource, Music bgSource, Nos boosterSource and pickups pickUpSource. The
    // engine source still has the 0.9 given by the fixture.
    EXPECT_FLOAT_EQ(sm.audioSource->volume(), 0.312f);
    EXPECT_FLOAT_EQ(sm.bgSource->volume(), 0.195f);
    EXPECT_FLOAT_EQ(sm.boosterSource->volume(), 0.77f);
    EXPECT_FLOAT_EQ(sm.pickUpSource->volume(), 0.36f);
    EXPECT_FLOAT_EQ(sm.EngineSource->volume(), 0.9f);
}

TEST_F(SoundsManagerTest, StoredVolumesStayIncludingZeroAndOnlyMissingOnesAreSeeded) {
    // Only pickups is left without a stored value, so it is the only one to get its seed, 0.36.
    prefs().setFloat("Sound", 0.f);
    prefs().setFloat("Music", 0.f);
    prefs().setFloat("Nos", 0.5f);
    SoundsManager& sm = fullManager();
    frames(1);
    // The fallback of -1 tells a stored zero from a missing key: a key that had been dropped would
    // read -1 here.
    EXPECT_EQ(prefs().getFloat("Sound", -1.f), 0.f);
    EXPECT_EQ(prefs().getFloat("Music", -1.f), 0.f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Nos"), 0.5f);
    EXPECT_FLOAT_EQ(prefs().getFloat("pickups"), 0.36f);
    EXPECT_EQ(sm.audioSource->volume(), 0.f);
    EXPECT_EQ(sm.bgSource->volume(), 0.f);
    EXPECT_FLOAT_EQ(sm.boosterSource->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sm.pickUpSource->volume(), 0.36f);
}

TEST_F(SoundsManagerTest, SourcesThatAreNotSetAreSkippedAndTheRestStillGetTheirVolume) {
    // The handle is declared outside the block because the batch must close before the frame is
    // stepped, while the source is still read afterwards.
    Handle<AudioSource> pickups;
    {
        Engine::CreationBatch batch(engine());
        auto& sm = engine().createObject("SoundsManager").addComponent<SoundsManager>();
        pickups = source("pickUpSource", 0.9f);
        sm.pickUpSource = pickups;
    }
    frames(1);
    EXPECT_FLOAT_EQ(pickups->volume(), 0.36f);
    EXPECT_FLOAT_EQ(prefs().getFloat("Sound"), 0.312f);  // seeding does not need the sources
    // Four of the five sources are empty here, and passing over them must not leave an error in
    // the log.
    for (const auto& line : log_->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(SoundsManagerTest, TheInstanceIsTheManagerCreatedLast) {
    SoundsManager& first = fullManager();
    // Here the newcomer takes the instance over, unlike the click and music component, where the
    // first one stays. Neither start in the next frame changes that.
    SoundsManager& second = fullManager();
    frames(1);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(SoundsManager::instance.get(), &second);
}

// The clip is a pointer to member, so the table can name a field before any manager exists;
// sm.*(c.clip) reads it from the one under test.
struct EffectCase {
    const char* operation;
    std::shared_ptr<AudioClip> SoundsManager::*clip;
};

TEST_F(SoundsManagerTest, EachEffectPlaysItsClipOnceOnTheEffectsSourceOnly) {
    const EffectCase cases[] = {
        {"InSound", &SoundsManager::InClip},
        {"OutSound", &SoundsManager::OutClip},
        {"BtnClickSound", &SoundsManager::BtnSound},
        {"OnTickSound", &SoundsManager::TickSound},
        {"RightSound", &SoundsManager::Right},
        {"LeftSound", &SoundsManager::Left},
        {"PurchaseSound", &SoundsManager::Purchase},
        {"SensitivitySound", &SoundsManager::Sensitivity},
        {"CrashSoundFunc", &SoundsManager::crashSound},
        {"PassCarSoundFunc", &SoundsManager::PassCarSound},
        {"StartGameSound", &SoundsManager::startGamesound},
    };
    SoundsManager& sm = fullManager();
    frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // The sources' records are cleared for each case, so the single one-shot found below
        // belongs to this operation. The vibration counter is static and has to be reset
        // separately.
        for (auto* s : {&sm.audioSource, &sm.EngineSource, &sm.bgSource, &sm.boosterSource, &sm.pickUpSource})
            (*s)->clearRecords();
        Vibration::reset();
        ASSERT_TRUE(sm.callMethod(c.operation));
        ASSERT_EQ(sm.audioSource->oneShots().size(), 1u);
        EXPECT_EQ(sm.audioSource->oneShots()[0].clip, sm.*(c.clip));
        // One-shots are counted apart from plays, so 0 here shows that the effect did not start
        // the source's own clip.
        EXPECT_EQ(sm.audioSource->playCount(), 0);
        for (auto* s : {&sm.EngineSource, &sm.bgSource, &sm.boosterSource, &sm.pickUpSource})
            EXPECT_EQ((*s)->oneShotCount() + (*s)->playCount(), 0) << (*s)->name();
        // The crash is the one effect in the table that also vibrates, once per call.
        EXPECT_EQ(Vibration::count(), std::string(c.operation) == "CrashSoundFunc" ? 1 : 0);
    }
}

TEST_F(SoundsManagerTest, EngineSoundStartsTheEngineLoopAndNothingElse) {
    SoundsManager& sm = fullManager();
    frames(1);
    EXPECT_FALSE(sm.EngineSource->isPlaying());
    sm.EngineSoundFunc();
    EXPECT_TRUE(sm.EngineSource->isPlaying());
    EXPECT_EQ(sm.EngineSource->playCount(), 1);
    EXPECT_EQ(sm.audioSource->oneShotCount(), 0);
    // The engine clip lasts 2 s, so a source that did not loop would have stopped by now.
    seconds(3);  // it loops
    EXPECT_TRUE(sm.EngineSource->isPlaying());
}

TEST_F(SoundsManagerTest, AnEffectWithoutItsSourceIsAMissingReference) {
    SoundsManager& sm = fullManager();
    // Only the source is taken away and the clips remain set, so the exception can only come from
    // the empty source.
    sm.audioSource.reset();
    EXPECT_THROW(sm.BtnClickSound(), MissingReference);
    EXPECT_THROW(sm.CrashSoundFunc(), MissingReference);
    EXPECT_EQ(Vibration::count(), 0);  // a crash sound that failed does not vibrate either
}

}  // namespace
}  // namespace rb::game
