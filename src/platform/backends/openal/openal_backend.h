#pragma once
// The audio device through OpenAL Soft. Each model source gets one device source for its clip;
// one-shots share a small pool of voices, and when all are busy the oldest one-shot yields.
// Clips are uploaded once and kept while the clip lives. Without a device, or once the device
// is lost, the game goes on silent after one warning line.
#include <memory>

#include "platform/audio/audio_backend.h"

namespace rb {

class OpenAlBackend final : public AudioBackend {
public:
    static constexpr int oneShotVoices = 16;

    // The default device (ALSOFT_CONF and ALSOFT_DRIVERS choose it); null, with one warning
    // line, when there is none.
    static std::unique_ptr<OpenAlBackend> open();
    ~OpenAlBackend() override;

    void play(const AudioSource& source, const AudioClip& clip, float fromSeconds) override;
    void playOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) override;
    void stop(const AudioSource& source) override;
    void setPaused(const AudioSource& source, bool paused) override;
    void setVolume(const AudioSource& source, float volume, bool mute) override;
    void setPitch(const AudioSource& source, float pitch) override;
    void setLoop(const AudioSource& source, bool loop) override;
    void release(const AudioSource& source) override;
    void setMasterVolume(float volume) override;
    void setGlobalPause(bool paused) override;
    void pump() override;

    // The device still works; false once it was lost.
    bool live() const;
    // One-shot voices sounding now (paused ones count).
    int voicesSounding() const;
    // Clips uploaded to the device and still held.
    int buffers() const;
    // The device's name as OpenAL reports it.
    const char* deviceName() const;

    struct Impl;

private:
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rb
