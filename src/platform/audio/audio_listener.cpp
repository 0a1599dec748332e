/*
 * Clamps and stores the shared volume and pause, and tells the current backend only when a value
 * really changes. NaN counts as silence, since std::clamp would let it through.
 */
#include "platform/audio/audio_listener.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_backend.h"

namespace rb {

void AudioListener::setVolume(float volume) {
    const float v = std::isnan(volume) ? 0.f : std::clamp(volume, 0.f, 1.f);
    if (v == volume_) return;
    volume_ = v;
    AudioBackend::current().setMasterVolume(v);
}

void AudioListener::setPause(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    AudioBackend::current().setGlobalPause(paused);
}

void AudioListener::reset() {
    setVolume(1.f);
    setPause(false);
}

}  // namespace rb
