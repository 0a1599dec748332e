/*
 * Keeps a source's playback state on its own clock and passes starts, stops, pauses and setting
 * changes to the current AudioBackend. play() and playOneShot() start sound, update() advances it
 * by unscaled frame time times pitch and drops what has ended, and stop() clears the clip's
 * progress and the one-shots together. The volume, mute, pitch and loop setters return early on an
 * unchanged value, so the backend is not told twice. Switching off goes through stop(), and
 * released_ keeps the destructor from repeating the release done in onDestroy().
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rb {
namespace {
// NaN compares false with both bounds, so a clamp would not catch it; it becomes `fallback`
// instead.
float clampOr(float v, float lo, float hi, float fallback) { return std::isnan(v) ? fallback : std::clamp(v, lo, hi); }
}  // namespace

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // One-shots alone do not cause a stop here, so they sound on across a change of clip.
    if (playing_ || paused_) stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    const float v = clampOr(volume, 0.f, 1.f, 0.f);
    if (v == volume_) return;
    volume_ = v;
    AudioBackend::current().setVolume(*this, volume_, mute_);
}

void AudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    AudioBackend::current().setVolume(*this, volume_, mute_);
}

void AudioSource::setPitch(float pitch) {
    const float p = clampOr(pitch, 0.f, 3.f, 1.f);
    if (p == pitch_) return;
    pitch_ = p;
    AudioBackend::current().setPitch(*this, pitch_);
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    AudioBackend::current().setLoop(*this, loop_);
}

float AudioSource::audibleVolume() const { return mute_ ? 0.f : volume_ * AudioListener::volume(); }

bool AudioSource::canPlay() const {
    if (isActiveAndEnabled()) return true;
    Log::warning("The audio source on '" + name() + "' is switched off and cannot play");
    return false;
}

void AudioSource::play() {
    if (!clip_ || !canPlay()) return;
    playing_ = true;
    paused_ = false;
    time_ = 0.f;
    ++playCount_;
    AudioBackend::current().play(*this, *clip_, 0.f);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Log::error("A one-shot without a clip was asked of the audio source on '" + name() + "'");
        return;
    }
    if (!canPlay()) return;
    ++oneShotCount_;
    // Dropping the oldest first keeps the size within what the constructor reserved, so the
    // push_back does not reallocate.
    if (oneShots_.size() >= maxOneShotRecords) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({clip, volumeScale, mute_, Time::frameCount()});
    AudioBackend::current().playOneShot(*this, *clip, volumeScale);
    if (voices_.size() >= maxVoices) voices_.erase(voices_.begin());
    voices_.push_back({std::move(clip), 0.f});
}

void AudioSource::pause() {
    if (!isPlaying()) return;
    paused_ = true;
    AudioBackend::current().setPaused(*this, true);
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    AudioBackend::current().setPaused(*this, false);
}

void AudioSource::stop() {
    // Read before the state is cleared; one-shots count too, since they can sound while the clip
    // does not.
    const bool sounding = playing_ || paused_ || !voices_.empty();
    playing_ = false;
    paused_ = false;
    time_ = 0.f;
    voices_.clear();
    if (sounding) AudioBackend::current().stop(*this);
}

void AudioSource::setTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0.f;
    time_ = clampOr(seconds, 0.f, length, 0.f);
}

void AudioSource::clearRecords() {
    playCount_ = 0;
    oneShotCount_ = 0;
    oneShots_.clear();
}

void AudioSource::onEnable() {
    if (playOnAwake && clip_) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() {
    released_ = true;
    AudioBackend::current().release(*this);
}

AudioSource::~AudioSource() {
    if (!released_) AudioBackend::current().release(*this);
}

void AudioSource::update() {
    if (paused_ || AudioListener::pause()) return;
    const float dt = Time::unscaledDeltaTime() * pitch_;
    if (playing_) {
        time_ += dt;
        // clip_ is set whenever playing_ is: play() demands a clip and setClip() stops before it
        // swaps.
        const float length = clip_->length();
        if (time_ >= length) {
            // A 2 s loop that reaches 2.5 s goes on at 0.5 s. The length test keeps fmod from
            // dividing by zero, which would give NaN.
            if (loop_ && length > 0.f) {
                time_ = std::fmod(time_, length);
            } else {
                playing_ = false;
                time_ = 0.f;
            }
        }
    }
    for (Voice& v : voices_) v.time += dt;
    std::erase_if(voices_, [](const Voice& v) { return v.time >= v.clip->length(); });
}

}  // namespace rb
