#pragma once
// Where sources send what a listener would hear. The model (AudioSource, AudioListener) keeps
// the state and its own headless clock; a device backend mirrors it. Sources report changes
// only; on play the backend reads volume, mute, pitch and loop from the source. A clip that
// reaches its end is not reported: the device's copy ends by itself at the same moment.
// Sources are told apart by identity (their address or id()).
namespace rb {

class AudioClip;
class AudioSource;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void play(const AudioSource& source, const AudioClip& clip, float fromSeconds) = 0;
    virtual void playOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) = 0;
    virtual void stop(const AudioSource& source) = 0;  // its clip and all its one-shots
    virtual void setPaused(const AudioSource& source, bool paused) = 0;
    virtual void setVolume(const AudioSource& source, float volume, bool mute) = 0;
    virtual void setPitch(const AudioSource& source, float pitch) = 0;
    virtual void setLoop(const AudioSource& source, bool loop) = 0;
    virtual void release(const AudioSource& source) = 0;  // the source is being destroyed
    virtual void setMasterVolume(float volume) = 0;
    virtual void setGlobalPause(bool paused) = 0;
    // Once a frame: a device finishes what it does over time (fades before a pause or a stop).
    virtual void pump() {}

    // The backend in use; the null backend until one is installed.
    static AudioBackend& current();
    // Null puts the null backend back. The new backend is told the listener's volume and pause.
    static void install(AudioBackend* backend);
};

// Headless: hears nothing.
class NullAudioBackend final : public AudioBackend {
public:
    void play(const AudioSource&, const AudioClip&, float) override {}
    void playOneShot(const AudioSource&, const AudioClip&, float) override {}
    void stop(const AudioSource&) override {}
    void setPaused(const AudioSource&, bool) override {}
    void setVolume(const AudioSource&, float, bool) override {}
    void setPitch(const AudioSource&, float) override {}
    void setLoop(const AudioSource&, bool) override {}
    void release(const AudioSource&) override {}
    void setMasterVolume(float) override {}
    void setGlobalPause(bool) override {}
};

}  // namespace rb
