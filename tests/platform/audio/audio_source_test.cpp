// Headless playback of audio sources: the clock, looping, pause and stop, one-shots, the
// listener's master volume and global pause, and what reaches the device backend.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/vibration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/platform.h"

namespace rb {
namespace {

using ::testing::ElementsAre;

// Drives audio sources through an engine stepped by hand and reads their state back, so no sound
// device is involved. Silent clips supply the lengths, which makes each expected position plain
// arithmetic on frames, pitch and clip length. Most tests set up a source, change it or the
// listener, run some frames and check the clock and the playing state. The backend tests install a
// recorder instead and compare the calls it received, in order, as lines of text.
constexpr float kFrame = 1 / 60.f;

class AudioSources : public ::testing::Test {
protected:

    // The source is added before it gets its clip. Outside a creation batch it wakes at once, with
    // nothing to play, so it stays silent until a test calls play, although playOnAwake is on by
    // default.
    AudioSource& source(const char* name, std::shared_ptr<AudioClip> c = nullptr) {
        AudioSource& s = engine.createObject(name).addComponent<AudioSource>();
        s.setClip(std::move(c));
        return s;
    }
    // Time passes in whole frames: 0.25 s is 15 of them. Rounding keeps a quotient such as 14.9999
    // from losing a frame, and it turns 0.02 s, which is 1.2 frames, into a single one.
    void runFor(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) engine.runFrame(kFrame);
    }

    Platform platform;
    // Members are built in the order they are declared, so the platform has to stand above this
    // reference into it.
    Engine& engine = platform.engine();
    std::shared_ptr<AudioClip> second = AudioClip::silence("Second", 1.f);
    std::shared_ptr<AudioClip> blip = AudioClip::silence("Blip", 0.2f);
};

TEST_F(AudioSources, SilenceClipsHaveTheirLengthAndBadRatesAreRefused) {
    // With no rate given, a second of silence has 22050 samples. A negative length gives an empty
    // clip, whereas a rate of 0 throws.
    EXPECT_EQ(second->sampleCount(), 22050u);
    EXPECT_FLOAT_EQ(second->length(), 1.f);
    EXPECT_FLOAT_EQ(AudioClip::silence("Half", 0.5f, 8000)->length(), 0.5f);
    EXPECT_EQ(AudioClip::silence("None", -2.f)->sampleCount(), 0u);
    EXPECT_THROW(AudioClip::create("Bad", {0.f}, 0), std::invalid_argument);
}

TEST_F(AudioSources, PlaybackRunsOnRealTimeTimesPitchAndStopsAtTheEnd) {
    AudioSource& music = source("Music", second);
    AudioSource& engineLoop = source("Engine", second);
    engineLoop.setPitch(2.f);
    music.play();
    engineLoop.play();
    Time::setTimeScale(0.f);  // the briefing stops the game clock, not the sound
    runFor(0.25f);
    EXPECT_NEAR(music.time(), 0.25f, 1e-4);
    // At pitch 2 the position moves twice as fast: 15 frames make 0.25 s of real time and 0.5 s of
    // clip.
    EXPECT_NEAR(engineLoop.time(), 0.5f, 1e-4);

    runFor(0.5f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FALSE(engineLoop.isPlaying());  // 1.5 s of a one-second clip
    // Running off the end also rewinds, so a finished source reads 0 and not the clip's length.
    EXPECT_FLOAT_EQ(engineLoop.time(), 0.f);
    runFor(0.3f);
    EXPECT_FALSE(music.isPlaying());

    // Pitch 0 holds the sound where it is.
    engineLoop.play();
    engineLoop.setPitch(0.f);
    runFor(2.f);
    EXPECT_TRUE(engineLoop.isPlaying());
    EXPECT_FLOAT_EQ(engineLoop.time(), 0.f);
    // The count covers both starts, the one that ran to its end and the one now held at pitch 0.
    EXPECT_EQ(engineLoop.playCount(), 2);
}

TEST_F(AudioSources, ALoopingClipWrapsAndPlayRestartsIt) {
    AudioSource& s = source("Loop", second);
    s.setLoop(true);
    s.play();
    runFor(2.5f);
    EXPECT_TRUE(s.isPlaying());
    // 150 frames make 2.5 s, and two full passes of the one-second clip leave 0.5 s. The remainder
    // is carried over at each wrap; a reset to 0 would lose it.
    EXPECT_NEAR(s.time(), 0.5f, 1e-3);
    s.play();
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    // Setting the time clamps even on a looping source. Wrapping 5 s round a one-second clip would
    // give 0 here.
    s.setTime(5.f);
    EXPECT_FLOAT_EQ(s.time(), 1.f);  // clamped to the clip
}

TEST_F(AudioSources, PauseHoldsUnPauseResumesAndStopRewinds) {
    AudioSource& s = source("Nitro", second);
    s.unPause();  // nothing to resume
    s.pause();    // nothing playing: nothing to hold
    // A pause with nothing sounding must leave no mark, and the unPause that follows it must not
    // start the clip.
    EXPECT_FALSE(s.isPaused());
    s.unPause();
    EXPECT_FALSE(s.isPlaying());

    s.play();
    runFor(0.25f);
    s.pause();
    EXPECT_TRUE(s.isPaused());
    EXPECT_FALSE(s.isPlaying());
    runFor(1.f);
    EXPECT_NEAR(s.time(), 0.25f, 1e-4);
    s.unPause();
    EXPECT_TRUE(s.isPlaying());
    runFor(0.25f);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4);

    s.pause();
    s.play();  // play lifts the source's own pause and starts over
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.f);

    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.f);
    // Stop leaves nothing to resume, so a later unPause cannot bring the sound back; it takes a
    // new play.
    s.unPause();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSources, GlobalPauseHoldsEverySourceAndLeavesTheirOwnState) {
    AudioSource& music = source("Music", second);
    AudioSource& nitro = source("Nitro", second);
    music.play();
    nitro.play();
    runFor(0.1f);
    nitro.pause();

    AudioListener::setPause(true);
    EXPECT_TRUE(AudioListener::pause());
    runFor(1.f);
    EXPECT_NEAR(music.time(), 0.1f, 1e-4);
    EXPECT_TRUE(music.isPlaying());  // its own state is untouched
    EXPECT_TRUE(nitro.isPaused());

    // One-shots started meanwhile wait too.
    AudioSource& sfx = source("Sfx");
    sfx.playOneShot(blip);
    // Half a second is longer than the 0.2 s blip, so it would be over by now if the global pause
    // did not hold one-shots as well.
    runFor(0.5f);
    EXPECT_TRUE(sfx.isPlaying());

    AudioListener::setPause(false);
    runFor(0.1f);
    EXPECT_NEAR(music.time(), 0.2f, 1e-4);
    EXPECT_TRUE(nitro.isPaused());  // paused by itself, it stays paused
    EXPECT_NEAR(nitro.time(), 0.1f, 1e-4);
    // With the 6 frames before, this makes 12 frames, or 0.2 s. The blip has to end in the frame
    // that reaches its length, not in the one after.
    runFor(0.1f);
    EXPECT_FALSE(sfx.isPlaying());  // the 0.2 s blip has had its time
}

TEST_F(AudioSources, MasterVolumeAndMuteDecideWhatIsHeard) {
    AudioSource& s = source("Sfx", second);
    s.setVolume(0.5f);
    AudioListener::setVolume(0.4f);
    // What is heard is the product of both volumes: 0.5 * 0.4 = 0.2.
    EXPECT_FLOAT_EQ(s.audibleVolume(), 0.2f);

    struct Case {
        float in, out;
    };
    // Both volumes are kept within 0 to 1. NaN compares false with either bound, so a plain clamp
    // would let it through; it has to come out as 0.
    for (const Case& c : {Case{1.5f, 1.f}, Case{-0.2f, 0.f}, Case{0.65f, 0.65f}, Case{NAN, 0.f}}) {
        AudioListener::setVolume(c.in);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.out) << c.in;
        s.setVolume(c.in);
        EXPECT_FLOAT_EQ(s.volume(), c.out) << c.in;
    }

    s.setVolume(1.f);
    AudioListener::setVolume(1.f);
    s.play();
    // Mute is a state beside the volume. It takes the audible level to 0 and leaves the set volume
    // at 1, which is how unmuting finds the old level again.
    s.setMute(true);
    EXPECT_FLOAT_EQ(s.audibleVolume(), 0.f);
    EXPECT_FLOAT_EQ(s.volume(), 1.f);
    runFor(0.5f);
    EXPECT_TRUE(s.isPlaying());  // a muted source keeps playing, unheard
    EXPECT_NEAR(s.time(), 0.5f, 1e-4);
    s.setMute(false);
    EXPECT_FLOAT_EQ(s.audibleVolume(), 1.f);
}

TEST_F(AudioSources, OneShotsPlayOverTheClipAndAreRecorded) {
    auto crash = AudioClip::silence("Crash", 0.5f);
    AudioSource& sfx = source("Sfx", second);
    sfx.playOneShot(crash, 0.8f);
    EXPECT_TRUE(sfx.isPlaying());
    EXPECT_FLOAT_EQ(sfx.time(), 0.f);  // the source's own clip did not start
    // Muting between the two calls shows that a record keeps the mute state of its own moment: the
    // first stays unmuted, the second is marked muted.
    sfx.setMute(true);
    sfx.playOneShot(blip);
    EXPECT_EQ(sfx.oneShotCount(), 2);
    ASSERT_EQ(sfx.oneShots().size(), 2u);
    EXPECT_EQ(sfx.oneShots()[0].clip, crash);
    EXPECT_FLOAT_EQ(sfx.oneShots()[0].volumeScale, 0.8f);
    EXPECT_FALSE(sfx.oneShots()[0].muted);
    EXPECT_TRUE(sfx.oneShots()[1].muted);
    EXPECT_EQ(sfx.oneShots()[1].frame, Time::frameCount());
    EXPECT_EQ(sfx.clip(), second);
    EXPECT_EQ(sfx.playCount(), 0);

    // After 0.4 s the 0.2 s blip is over and the 0.5 s crash is not. The source counts as playing
    // while any one-shot sounds, even though its own clip never started.
    runFor(0.4f);
    EXPECT_TRUE(sfx.isPlaying());  // the crash still sounds
    runFor(0.2f);
    EXPECT_FALSE(sfx.isPlaying());

    sfx.playOneShot(crash);
    sfx.stop();  // stop ends one-shots too
    EXPECT_FALSE(sfx.isPlaying());

    ScopedLogCapture log;
    sfx.playOneShot(nullptr);
    // A null clip is refused with one log line and is not counted, so the total stays at the three
    // real one-shots.
    EXPECT_EQ(sfx.oneShotCount(), 3);
    EXPECT_EQ(log->lines().size(), 1u);

    // The record keeps the latest ones; the count keeps counting.
    for (int i = 0; i < 100; ++i) sfx.playOneShot(i == 99 ? crash : blip);
    // 3 + 100 = 103. The last of the hundred is the crash, so finding it at the back proves that
    // the oldest records are dropped and not the newest.
    EXPECT_EQ(sfx.oneShotCount(), 103);
    EXPECT_EQ(sfx.oneShots().size(), AudioSource::maxOneShotRecords);
    EXPECT_EQ(sfx.oneShots().back().clip, crash);
    sfx.clearRecords();
    EXPECT_EQ(sfx.oneShotCount(), 0);
    EXPECT_TRUE(sfx.oneShots().empty());
}

TEST_F(AudioSources, APausedSourceHoldsAtMostAVoicePoolOfOneShotsAndPlaysThemOutAfterwards) {
    auto boom = AudioClip::silence("Boom", 0.5f);
    AudioSource& sfx = source("Nitro", second);
    sfx.playOneShot(boom);
    // The source's own clip is not playing; the sounding one-shot alone is enough for the pause to
    // take hold.
    sfx.pause();
    // A run left paused for good still fires its one-shots here.
    for (int i = 0; i < 500; ++i) {
        sfx.playOneShot(boom);
        // Each round is one frame, so the loop lasts over 8 s. Voices that ran on during the pause
        // would have ended long before.
        runFor(0.02f);
    }
    // 501 one-shots were asked for, but the held voices stop at the pool's size. The count below
    // still includes every request.
    EXPECT_EQ(sfx.voicesSounding(), AudioSource::maxVoices);
    EXPECT_FALSE(sfx.isPlaying());
    EXPECT_EQ(sfx.oneShotCount(), 501);
    sfx.unPause();
    EXPECT_TRUE(sfx.isPlaying());
    // 36 frames outlast the 0.5 s clip, so even a voice that had not advanced at all before the
    // resume is finished.
    runFor(0.6f);
    EXPECT_EQ(sfx.voicesSounding(), 0u);
    EXPECT_FALSE(sfx.isPlaying());
}

TEST_F(AudioSources, OnlySourcesThatAreOnPlayAndPlayOnAwakePlaysWhenSwitchedOn) {
    AudioSource* music = nullptr;
    AudioSource* sfx = nullptr;
    GameObject* holder = nullptr;
    {
        // The batch puts off waking until the block closes. Clip, loop and playOnAwake are
        // therefore all set by the time the sources decide whether to play.
        Engine::CreationBatch batch(engine);
        holder = &engine.createObject("Sounds");
        music = &engine.createObject("Music", &holder->transform()).addComponent<AudioSource>();
        music->setClip(second);
        music->setLoop(true);
        sfx = &engine.createObject("Sfx", &holder->transform()).addComponent<AudioSource>();
        sfx->setClip(blip);
        sfx->playOnAwake = false;
    }
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(sfx->isPlaying());
    runFor(0.5f);

    // Switching off the parent reaches the sources below it: the music stops and rewinds, where a
    // pause would have kept its position.
    holder->setActive(false);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->time(), 0.f);
    ScopedLogCapture log;
    sfx->play();
    sfx->playOneShot(blip);
    EXPECT_FALSE(sfx->isPlaying());
    EXPECT_EQ(sfx->oneShotCount(), 0);
    // One line for the refused play and one for the refused one-shot, which is not counted either.
    EXPECT_EQ(log->lines().size(), 2u);

    holder->setActive(true);
    EXPECT_TRUE(music->isPlaying());
    // playOnAwake acts at each switching on, not just the first, so the music has now started
    // twice.
    EXPECT_EQ(music->playCount(), 2);

    // A new clip stops the old one; it sounds on the next play.
    music->setClip(blip);
    EXPECT_FALSE(music->isPlaying());
    music->play();
    EXPECT_TRUE(music->isPlaying());
}

TEST(Vibration, CountsCallsAndHandsThemToTheDevice) {
    Vibration::reset();
    int device = 0;
    Vibration::setHandler([&] { ++device; });
    Vibration::vibrate();
    Vibration::vibrate();
    // The handler refers to a local variable, so it must be taken out before the test returns.
    // Calls without a handler are still counted: 3 calls, 2 of them passed on.
    Vibration::setHandler({});
    Vibration::vibrate();
    EXPECT_EQ(Vibration::count(), 3);
    EXPECT_EQ(device, 2);
    Vibration::reset();
    EXPECT_EQ(Vibration::count(), 0);
}

// Writes every report as one line.
class RecordingBackend : public AudioBackend {
public:
    std::vector<std::string> lines;
    void play(const AudioSource& s, const AudioClip& c, float from) override {
        add(s.name() + " play " + c.name() + " " + num(from));
    }
    void playOneShot(const AudioSource& s, const AudioClip& c, float scale) override {
        add(s.name() + " oneShot " + c.name() + " " + num(scale));
    }
    void stop(const AudioSource& s) override { add(s.name() + " stop"); }
    void setPaused(const AudioSource& s, bool p) override { add(s.name() + (p ? " pause" : " unpause")); }
    // Mute travels with the volume, so a change of either one arrives here with both values.
    void setVolume(const AudioSource& s, float v, bool mute) override {
        add(s.name() + " volume " + num(v) + (mute ? " muted" : ""));
    }
    void setPitch(const AudioSource& s, float p) override { add(s.name() + " pitch " + num(p)); }
    void setLoop(const AudioSource& s, bool l) override { add(s.name() + (l ? " loop" : " once")); }
    void release(const AudioSource& s) override { add(s.name() + " release"); }
    void setMasterVolume(float v) override { add("master " + num(v)); }
    void setGlobalPause(bool p) override { add(p ? "global pause" : "global resume"); }

private:
    void add(std::string line) { lines.push_back(std::move(line)); }
    static std::string num(float v) {
        char buf[32];
        // %g drops trailing zeros and rounds to six digits, so 0.65f prints as 0.65 and the
        // expected lines can be written by hand.
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
};

TEST_F(AudioSources, TheBackendHearsOfEveryChangeOnce) {
    AudioListener::setVolume(0.65f);
    RecordingBackend backend;
    AudioBackend::install(&backend);
    // Installing a backend tells it the listener's present state at once, which is how a volume
    // set earlier still reaches the device.
    EXPECT_THAT(backend.lines, ElementsAre("master 0.65", "global resume"));
    backend.lines.clear();

    AudioSource& s = source("Engine", second);
    s.setLoop(true);
    s.setVolume(0.5f);
    s.setVolume(0.5f);  // unchanged: not reported
    s.play();
    s.setPitch(1.25f);
    s.setPitch(1.25f);
    s.setMute(true);
    s.pause();
    s.unPause();
    s.playOneShot(blip, 0.5f);
    AudioListener::setPause(true);
    AudioListener::setPause(true);
    AudioListener::setVolume(0.2f);
    runFor(0.1f);  // frames report nothing
    s.stop();
    s.stop();  // nothing left to stop
    // Destroying is put off to the end of a frame, so the release is reported during the next
    // runFrame and not here.
    engine.destroy(s.gameObject());
    engine.runFrame(kFrame);
    // The recorder is a local and the engine belongs to the fixture, which outlives it. It must be
    // uninstalled before the test returns, or teardown could call a dead object.
    AudioBackend::install(nullptr);

    EXPECT_THAT(backend.lines,
                ElementsAre("Engine loop", "Engine volume 0.5", "Engine play Second 0", "Engine pitch 1.25",
                            "Engine volume 0.5 muted", "Engine pause", "Engine unpause", "Engine oneShot Blip 0.5",
                            "global pause", "master 0.2", "Engine stop", "Engine release"));
}

// A device keeps what a source told it by the source's identity: a source set up on an object
// that a builder switches off before it ever wakes (a camera's hum) must still be let go, or a
// later source at the same address inherits its volume.
TEST_F(AudioSources, ASourceThatNeverWokeIsStillReleased) {
    RecordingBackend backend;
    AudioBackend::install(&backend);
    backend.lines.clear();
    GameObject* hum = nullptr;
    {
        Engine::CreationBatch batch(engine);
        hum = &engine.createObject("Hum");
        auto& s = hum->addComponent<AudioSource>();
        s.setLoop(true);
        s.setVolume(0.3f);
        // Switched off before the batch closes, the source never wakes, yet its loop and volume
        // have already gone to the backend.
        hum->setActive(false);
    }
    engine.destroy(*hum);
    engine.runFrame(kFrame);
    AudioBackend::install(nullptr);
    // There is no stop line, because nothing ever played; the release comes all the same.
    EXPECT_THAT(backend.lines, ElementsAre("Hum loop", "Hum volume 0.3", "Hum release"));
}

}  // namespace
}  // namespace rb
