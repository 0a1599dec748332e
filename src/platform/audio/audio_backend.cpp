/*
 * Keeps one process-wide, unowned backend pointer that is never null, and hands a newly installed
 * backend the listener's present volume and pause.
 */
#include "platform/audio/audio_backend.h"

#include "platform/audio/audio_listener.h"

namespace rb {
namespace {
NullAudioBackend gNull;
AudioBackend* gCurrent = &gNull;
}  // namespace

AudioBackend& AudioBackend::current() { return *gCurrent; }

void AudioBackend::install(AudioBackend* backend) {
    gCurrent = backend ? backend : &gNull;
    gCurrent->setMasterVolume(AudioListener::volume());
    gCurrent->setGlobalPause(AudioListener::pause());
}

}  // namespace rb
