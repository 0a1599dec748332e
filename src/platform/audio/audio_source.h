#pragma once
// A source plays its clip (music, engine loop) and any number of one-shots over it (effects).
// Headless it keeps its own clock: while playing and not paused (by itself or by the listener's
// global pause) its clip and its one-shots advance by real frame time × pitch, so sound goes on
// while the game clock is stopped. A clip that does not loop stops at its end and rewinds.
//
// Only an enabled source on an active object plays; switching it off stops it, and switching it
// on plays its clip from the start when playOnAwake is set.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace rb {

struct OneShotRecord {
    std::shared_ptr<AudioClip> clip;
    float volumeScale;
    bool muted;  // the source was muted: it played unheard
    std::int64_t frame;
};

class AudioSource : public Component {
public:
    static constexpr std::size_t maxOneShotRecords = 64;
    // As on the device: a source sounds this many one-shots at most, and the oldest gives way.
    // A paused source keeps its one-shots, so without a bound they would pile up.
    static constexpr std::size_t maxVoices = 16;

    // Room for the records and for the one-shots a busy source sounds at once, made with the
    // source, so that a one-shot during a run grows no list.
    AudioSource() {
        oneShots_.reserve(maxOneShotRecords);
        voices_.reserve(maxVoices);
    }
    // Also releases a source that never woke (its object was switched off while it was being
    // set up), which gets no destroy step but may have told the backend its volume.
    ~AudioSource() override;

    bool playOnAwake = true;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Another clip stops what the source is playing; the new one sounds on the next play().
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to 0..3; 0 holds the sound where it is
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);  // a muted source keeps playing, unheard
    // What the listener hears of it: 0 when muted, else volume × master volume.
    float audibleVolume() const;

    // Plays the clip from the start, lifting the source's own pause; nothing without a clip.
    void play();
    // Plays `clip` once at volume × volumeScale on top of whatever plays; leaves the source's
    // clip, time and pause as they are (a one-shot on a paused source waits for unPause).
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);
    // Holds the clip and the one-shots where they are; nothing when nothing plays.
    void pause();
    void unPause();
    // Ends the clip and every one-shot and rewinds.
    void stop();

    // The clip or a one-shot is sounding and the source is not paused by itself; the listener's
    // global pause does not change this.
    bool isPlaying() const { return (playing_ || !voices_.empty()) && !paused_; }
    bool isPaused() const { return paused_; }
    float time() const { return time_; }  // seconds into the clip
    void setTime(float seconds);          // clamped to the clip

    int playCount() const { return playCount_; }        // play() calls that started the clip
    int oneShotCount() const { return oneShotCount_; }  // one-shots started
    std::size_t voicesSounding() const { return voices_.size(); }  // one-shots not yet played out
    const std::vector<OneShotRecord>& oneShots() const { return oneShots_; }  // latest, oldest first
    void clearRecords();

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float time;
    };
    bool canPlay() const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.f;
    std::vector<Voice> voices_;  // one-shots still sounding
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::vector<OneShotRecord> oneShots_;
    bool released_ = false;
};

}  // namespace rb
