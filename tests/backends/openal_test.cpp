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
    static void wait(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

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

TEST_F(OpenAl, TheGlobalPauseHoldsWhatSoundsAndLiftingItGoesOnWhileMuteSilences) {
    ASSERT_TRUE(backend_);
    AudioSource& music = source("Music");
    music.setClip(tone("Loop", 1.f));
    music.setLoop(true);
    music.play();
    wait(0.4);
    AudioListener::setPause(true);
    source("Late").playOneShot(tone("Blip", 0.3f, 880.f));  // waits for the pause to lift
    wait(0.4);
    AudioListener::setPause(false);
    wait(0.4);
    music.setMute(true);
    wait(0.4);
    const test::Wave w = stopAndRecording();
    ASSERT_GT(w.seconds(), 1.4);
    EXPECT_GT(test::rms(w.slice(0.1, 0.3)), 0.1);
    EXPECT_LT(test::rms(w.slice(0.5, 0.7)), 0.001) << "the global pause let sound through";
    EXPECT_GT(test::rms(w.slice(0.9, 1.1)), 0.1);
    EXPECT_LT(test::rms(w.slice(1.3, w.seconds() - 0.05)), 0.001) << "mute let sound through";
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
