// The OpenAL Soft backend, recorded by its wave driver to a file in the test's folder and
// measured: voices, the global pause, mute and the clips kept on the device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/backends/openal/openal_backend.h"
#include "platform/platform.h"
#include "support/audio_analysis.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

// OpenAL Soft reads its configuration once per process, at the first device; every device of
// the process then records to the same file, in a folder that goes when the process ends.
const std::string& recordingPath() {
    struct Folder {
        fs::path dir = fs::temp_directory_path() / ("rb-openal-" + std::to_string(getpid()));
        Folder() {
            fs::create_directories(dir);
            std::ofstream(dir / "alsoft.conf") << "[general]\ndrivers=wave\nfrequency=22050\nchannels=mono\n"
                                                  "sample-type=int16\n[wave]\nfile="
                                               << (dir / "out.wav").string() << "\n";
            setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
        }
        ~Folder() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    };
    static const Folder folder;
    static const std::string path = (folder.dir / "out.wav").string();
    return path;
}

std::shared_ptr<AudioClip> tone(const char* name, float seconds, float hz = 440.f) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / 22050.f);
    return AudioClip::create(name, std::move(s), 22050);
}

class OpenAl : public ::testing::Test {
protected:
    OpenAl() : path_(recordingPath()), backend_(OpenAlBackend::open()), platform_(options(backend_.get())) {}
    static PlatformOptions options(AudioBackend* b) {
        PlatformOptions o;
        o.audio = b;
        return o;
    }
    AudioSource& source(const char* name) {
        auto& s = platform_.engine().createObject(name).addComponent<AudioSource>();
        s.playOnAwake = false;
        return s;
    }
    // The device's recording so far; the device is closed to finish the file.
    test::Wave stopAndRecording() {
        platform_.restartEngine();  // the sources go first
        AudioBackend::install(nullptr);
        backend_.reset();
        return test::readWav(path_);
    }
    // As the frames do: the backend finishes its fades between them.
    void wait(double s) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(s);
        while (std::chrono::steady_clock::now() < end) {
            if (backend_) backend_->pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string path_;
    std::unique_ptr<OpenAlBackend> backend_;
    Platform platform_;
};

TEST_F(OpenAl, OneShotsShareAFewVoicesAndTheOldestGivesWay) {
    ASSERT_TRUE(backend_) << "no device from the wave driver";
    EXPECT_TRUE(backend_->live());
    auto longClip = tone("Long", 2.f);
    AudioSource& first = source("First");
    AudioSource& busy = source("Busy");
    first.playOneShot(longClip);
    for (int i = 0; i < OpenAlBackend::oneShotVoices; ++i) busy.playOneShot(longClip);
    EXPECT_EQ(backend_->voicesSounding(), OpenAlBackend::oneShotVoices);
    // The first one-shot was the one that yielded: stopping the busy source leaves nothing.
    busy.stop();
    EXPECT_EQ(backend_->voicesSounding(), 0);
    first.playOneShot(longClip);
    EXPECT_EQ(backend_->voicesSounding(), 1);
}

// Loud and quiet stretches of a recording, in order, each as long as it lasts (50 ms blocks).
std::vector<std::pair<bool, double>> stretches(const test::Wave& w) {
    std::vector<std::pair<bool, double>> out;
    for (double t = 0; t + 0.05 <= w.seconds(); t += 0.05) {
        const bool loud = test::rms(w.slice(t, t + 0.05)) > 0.05;
        if (out.empty() || out.back().first != loud)
            out.push_back({loud, 0.05});
        else
            out.back().second += 0.05;
    }
    return out;
}

TEST_F(OpenAl, TheGlobalPauseHoldsWhatSoundsAndLiftingItGoesOnWhileMuteSilences) {
    ASSERT_TRUE(backend_);
    AudioSource& music = source("Music");
    music.setClip(tone("Loop", 1.f));
    music.setLoop(true);
    music.play();
    wait(0.5);
    AudioListener::setPause(true);
    wait(0.5);
    AudioListener::setPause(false);
    wait(0.5);
    music.setMute(true);
    wait(0.5);
    // The device mixes on its own thread, so the stretches are told by their order, not their
    // exact times: sound, held, sound again, muted.
    auto s = stretches(stopAndRecording());
    if (!s.empty() && !s.front().first) s.erase(s.begin());  // the device may start a little before the source
    ASSERT_GE(s.size(), 4u);
    EXPECT_TRUE(s[0].first && !s[1].first && s[2].first && !s[3].first);
    EXPECT_EQ(s.size(), 4u) << "the sound came and went more often";
    for (std::size_t i = 0; i < 3; ++i) EXPECT_GT(s[i].second, 0.2) << "stretch " << i;
}

// The largest jump from one sample to the next beyond what the wave itself does: a sound cut
// off or let in at once where it stood.
double largestStep(const test::Wave& w) {
    double worst = 0;
    for (std::size_t i = 2; i < w.samples.size(); ++i)
        worst = std::max(worst, static_cast<double>(std::abs(w.samples[i] - 2 * w.samples[i - 1] + w.samples[i - 2])));
    return worst;
}

// A tone that starts at rest, as the game's clips do, so that only a cut can jump.
std::shared_ptr<AudioClip> softTone(const char* name, float seconds) {
    std::vector<float> s = tone(name, seconds, 220.f)->samples();
    for (std::size_t i = 0; i < 441 && i < s.size(); ++i) s[i] *= static_cast<float>(i) / 441.f;
    return AudioClip::create(name, std::move(s), 22050);
}

TEST_F(OpenAl, PausingStoppingAndLeavingFadeInsteadOfClicking) {
    ASSERT_TRUE(backend_);
    auto loop = softTone("Loop", 1.f);  // a smooth wave: its own steps are tiny
    AudioSource& music = source("Music");
    music.setClip(loop);
    music.setLoop(true);
    AudioSource& effects = source("Effects");
    music.play();
    effects.playOneShot(softTone("Long", 3.f));
    wait(0.3);
    music.pause();
    wait(0.3);
    music.unPause();
    wait(0.3);
    AudioListener::setPause(true);
    wait(0.3);
    AudioListener::setPause(false);
    wait(0.3);
    music.play();  // from the start again, where it was sounding
    wait(0.3);
    effects.stop();
    music.stop();
    wait(0.3);
    music.play();
    wait(0.3);
    platform_.restartEngine();  // the scene goes, its sources with it
    wait(0.3);
    const test::Wave w = stopAndRecording();
    ASSERT_GT(w.seconds(), 2.5);
    EXPECT_GT(test::peak(w.samples), 0.4) << "the tones were heard";
    // A 220 Hz wave at 0.5 steps by at most 0.01 at this rate and a cut by up to 0.5; a fade
    // that lands at the edge of the device's mixing update steps by up to about 0.03.
    EXPECT_LT(largestStep(w), 0.1);
}

// The two pauses overlap in either order, also inside each other's fades: a source paused by
// itself stays silent when the global pause lifts, and sounds again on its own un-pause.
TEST_F(OpenAl, ASourcePausedUnderTheGlobalPauseWaitsForItsOwnUnPause) {
    ASSERT_TRUE(backend_);
    AudioSource& music = source("Music");
    music.setClip(tone("Loop", 1.f));
    music.setLoop(true);
    music.play();
    wait(0.4);
    AudioListener::setPause(true);
    wait(0.3);
    music.pause();  // while held
    AudioListener::setPause(false);
    wait(0.4);
    music.unPause();
    wait(0.4);
    music.pause();
    AudioListener::setPause(true);  // while the source still fades to its pause
    wait(0.01);
    AudioListener::setPause(false);
    wait(0.4);
    music.unPause();
    wait(0.4);
    auto s = stretches(stopAndRecording());
    if (!s.empty() && !s.front().first) s.erase(s.begin());
    ASSERT_EQ(s.size(), 5u) << "sound, held, sound, paused, sound";
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].first, i % 2 == 0) << "stretch " << i;
        // The last one ends where the device is closed, a little after the last wait.
        if (i + 1 < s.size()) {
            EXPECT_GT(s[i].second, 0.25) << "stretch " << i;
        }
    }
}

TEST_F(OpenAl, AClipIsMadeAndUploadedOnceAndLetGoWhenNothingHoldsIt) {
    ASSERT_TRUE(backend_);
    AudioSource& s = source("S");
    auto made = AudioClip::deferred("Made", 22050, 22050, [] { return std::vector<float>(22050, 0.25f); });
    s.playOneShot(made);
    s.playOneShot(made);
    EXPECT_TRUE(made->ready()) << "the device asked for the samples";
    EXPECT_EQ(backend_->buffers(), 1);
    s.stop();
    s.clearRecords();
    made.reset();  // nothing holds it now
    s.playOneShot(tone("Next", 0.2f));
    EXPECT_EQ(backend_->buffers(), 1);
}

}  // namespace
}  // namespace rb
