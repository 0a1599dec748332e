#include "platform/backends/openal/openal_backend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"

#ifndef ALC_CONNECTED
// For headers that lack the token of ALC_EXT_disconnect; it is queried only after open() has found
// the extension.
#define ALC_CONNECTED 0x313
#endif

namespace rb {

struct OpenAlBackend::Impl {
    struct Buffer {
        // Weak, so the cache does not keep a clip's samples alive; bufferFor() drops the entry
        // after the clip is gone.
        std::weak_ptr<const AudioClip> clip;
        bool tracked = false;  // false: a clip not held by a shared_ptr; kept for the process
        ALuint id = 0;
    };
    struct Channel {
        // Stays 0 until the first play(): a one-shot or a setter may create the channel just to
        // hold its settings.
        ALuint src = 0;
        float volume = 1.f;
        bool mute = false;
        float pitch = 1.f;
        bool loop = false;
        bool selfPaused = false;
    };
    // A voice keeps its owner after its sound has ended, until it is taken again or the owner
    // stops or is released.
    struct Voice {
        ALuint src = 0;
        const AudioSource* owner = nullptr;
        float scale = 1.f;
        // The value of oneShotSeq at the start; the lowest marks the oldest sound.
        std::uint64_t started = 0;
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool canTellLoss = false;
    bool lost = false;
    bool globalPause = false;
    std::uint64_t oneShotSeq = 0;
    std::unordered_map<std::uint64_t, Buffer> buffers;
    std::unordered_map<const AudioSource*, Channel> channels;
    std::array<Voice, OpenAlBackend::oneShotVoices> voices{};
    std::vector<ALuint> heldByGlobal;  // sources the global pause stopped, to resume on lifting it

    // The device cuts a sound at once when it pauses or stops it, and lets a resumed one in at
    // full gain: a click each time. Gain changes it eases in over one mix, so a sound that goes
    // is first turned down and paused or stopped a little later (pump()), and one that comes
    // back starts silent and is turned up a little later.
    using Clock = std::chrono::steady_clock;
    enum class After { Delete, Pause, Raise, HoldAll, RaiseListener };
    struct Fade {
        ALuint src;  // 0 for the listener's
        After then;
        Clock::time_point due;
    };
    std::vector<Fade> fades;
    Clock::duration fadeTime = std::chrono::milliseconds(60);
    float master = 1.f;

    ~Impl() {
        if (context) {
            for (auto& [_, ch] : channels)
                if (ch.src) alDeleteSources(1, &ch.src);
            for (auto& v : voices)
                if (v.src) alDeleteSources(1, &v.src);
            for (const Fade& f : fades)
                if (f.then == After::Delete) alDeleteSources(1, &f.src);
            for (auto& [_, b] : buffers) alDeleteBuffers(1, &b.id);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    // False once the device is gone; the first time says so in the log.
    bool ok() {
        if (lost) return false;
        if (canTellLoss) {
            // Starts as connected, so a query that writes nothing is not taken for a loss.
            ALCint connected = 1;
            alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
            if (!connected) {
                lost = true;
                Log::warning("The audio device was lost; the game goes on without sound");
                return false;
            }
        }
        return true;
    }

    static ALint state(ALuint src) {
        // If the query fails, the source counts as stopped and therefore as free.
        ALint st = AL_STOPPED;
        alGetSourcei(src, AL_SOURCE_STATE, &st);
        return st;
    }

    ALuint bufferFor(const AudioClip& clip) {
        // A clip already uploaded returns at once, so the sweep below runs only when a new one
        // comes in.
        if (auto it = buffers.find(clip.id()); it != buffers.end()) return it->second.id;
        // Clips that are gone give their memory back before a new one is uploaded.
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.tracked && it->second.clip.expired()) {
                forgetBuffer(it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
        std::vector<std::int16_t> pcm(clip.sampleCount());
        const auto& in = clip.samples();
        for (std::size_t i = 0; i < pcm.size(); ++i) {
            // Not-a-number and infinite samples become silence before the clamp. 1.5 is cut to
            // 32767 and 0.5 becomes 16384.
            const float s = std::isfinite(in[i]) ? std::clamp(in[i], -1.f, 1.f) : 0.f;
            pcm[i] = static_cast<std::int16_t>(std::lround(s * 32767.f));
        }
        Buffer b;
        b.clip = clip.weak_from_this();
        // weak_from_this() is empty for a clip without a shared_ptr; its end cannot be noticed, so
        // the sweep must leave it alone.
        b.tracked = !b.clip.expired();
        alGenBuffers(1, &b.id);
        // An empty clip still gets a (one-sample) buffer, so it plays as silence.
        if (pcm.empty()) pcm.push_back(0);
        // OpenAL copies the samples, so pcm may go out of scope. The size is in bytes, not
        // samples.
        alBufferData(b.id, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip.sampleRate());
        buffers.emplace(clip.id(), b);
        return b.id;
    }

    // Detaches a buffer from every source that still holds it, so it can be deleted.
    void forgetBuffer(ALuint id) {
        auto detach = [id](ALuint src) {
            if (!src) return;
            ALint b = 0;
            alGetSourcei(src, AL_BUFFER, &b);
            if (static_cast<ALuint>(b) == id) {
                alSourceStop(src);
                alSourcei(src, AL_BUFFER, 0);
            }
        };
        for (auto& [_, ch] : channels) detach(ch.src);
        for (auto& v : voices) detach(v.src);
        for (const Fade& f : fades)
            if (f.then == After::Delete) detach(f.src);
        alDeleteBuffers(1, &id);
    }

    Channel& channelFor(const AudioSource& s) {
        // Settings are read from the source only on first sight; after that play() and the setters
        // keep the copy up to date.
        auto [it, made] = channels.try_emplace(&s);
        Channel& ch = it->second;
        if (made) {
            ch.volume = s.volume();
            ch.mute = s.mute();
            ch.pitch = s.pitch();
            ch.loop = s.loop();
            ch.selfPaused = s.isPaused();
        }
        return ch;
    }

    // A muted channel keeps its volume for later. Volume 0.5 with a one-shot scale of 0.8 gives
    // 0.4, and negative products become 0.
    static float gain(const Channel& ch, float scale) { return ch.mute ? 0.f : std::max(0.f, ch.volume * scale); }

    void hold(ALuint src) {
        alSourcePause(src);
        // Recorded only once, however often a source is held.
        if (std::find(heldByGlobal.begin(), heldByGlobal.end(), src) == heldByGlobal.end()) heldByGlobal.push_back(src);
    }
    // Needed whenever a source is stopped, reused or deleted, so that lifting the global pause
    // does not act on a stale entry.
    void unhold(ALuint src) { std::erase(heldByGlobal, src); }

    void cancelFades(ALuint src) {
        std::erase_if(fades, [src](const Fade& f) { return f.src == src && f.then != After::Delete; });
    }
    bool fading(ALuint src) const {
        return std::any_of(fades.begin(), fades.end(), [src](const Fade& f) { return f.src == src; });
    }
    void later(ALuint src, After then) { fades.push_back({src, then, Clock::now() + fadeTime}); }

    // The gain `src` should sound at now: its owner's volume and mute, its one-shot's scale.
    float gainOf(ALuint src) {
        for (auto& [_, ch] : channels)
            if (ch.src == src) return gain(ch, 1.f);
        for (auto& v : voices)
            if (v.src == src && v.owner)
                if (auto it = channels.find(v.owner); it != channels.end()) return gain(it->second, v.scale);
        return 0.f;
    }

    // Lets `src` go: a sounding one fades out first and is deleted by pump(). Its place gets a
    // new source, or none (0) when `replace` is false.
    ALuint retire(ALuint src, bool replace) {
        if (src) {
            unhold(src);
            cancelFades(src);
            if (state(src) == AL_PLAYING) {
                alSourcef(src, AL_GAIN, 0.f);
                later(src, After::Delete);
            } else {
                alSourceStop(src);
                alDeleteSources(1, &src);
            }
        }
        ALuint fresh = 0;
        if (replace) alGenSources(1, &fresh);
        return fresh;
    }

    // Pauses `src` once it has faded out.
    void pauseSoftly(ALuint src) {
        cancelFades(src);
        if (state(src) != AL_PLAYING) return;
        alSourcef(src, AL_GAIN, 0.f);
        later(src, After::Pause);
    }

    // Resumes a paused `src` silent and turns it up once it sounds; one still fading out to a
    // pause just turns up again.
    void resumeSoftly(ALuint src) {
        const bool wasGoing = std::any_of(fades.begin(), fades.end(),
                                          [src](const Fade& f) { return f.src == src && f.then == After::Pause; });
        cancelFades(src);
        if (wasGoing) {
            alSourcef(src, AL_GAIN, gainOf(src));
            return;
        }
        alSourcef(src, AL_GAIN, 0.f);
        alSourcePlay(src);
        later(src, After::Raise);
    }

    // Starts `src`, unless a pause says it must wait.
    void start(ALuint src, bool selfPaused) {
        // Played first even if it must wait, since OpenAL pauses only a playing source; the source
        // then counts as paused and can be resumed.
        alSourcePlay(src);
        if (globalPause)
            hold(src);
        else if (selfPaused)
            alSourcePause(src);
    }

    // Calls f with the source, its volume scale and whether it is the channel's own. The channel
    // comes first with scale 1, if it has a source, then the one-shots of this owner.
    template <class F>
    void forEachOf(const AudioSource& s, F&& f) {
        if (auto it = channels.find(&s); it != channels.end() && it->second.src) f(it->second.src, 1.f, true);
        for (auto& v : voices)
            if (v.owner == &s) f(v.src, v.scale, false);
    }
};

std::unique_ptr<OpenAlBackend> OpenAlBackend::open() {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(nullptr);
    if (!impl->device) {
        Log::warning("No audio device; the game goes on without sound");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        Log::warning("The audio device could not be started; the game goes on without sound");
        return nullptr;
    }
    impl->canTellLoss = alcIsExtensionPresent(impl->device, "ALC_EXT_disconnect") == ALC_TRUE;
    for (auto& v : impl->voices) alGenSources(1, &v.src);
    impl->heldByGlobal.reserve(64);
    impl->fades.reserve(128);
    // The device takes up a change at its next mix and eases it over that mix: two mixes and a
    // little more.
    ALCint refresh = 0;
    alcGetIntegerv(impl->device, ALC_REFRESH, 1, &refresh);
    if (refresh > 0)
        impl->fadeTime = std::chrono::duration_cast<Impl::Clock::duration>(
            std::chrono::duration<double>(std::clamp(2.5 / refresh, 0.02, 0.2)));
    if (alGetError() != AL_NO_ERROR) {
        Log::warning("The audio device has no room for the game's voices; the game goes on without sound");
        return nullptr;
    }
    Log::info(std::string("Audio device: ") + alcGetString(impl->device, ALC_DEVICE_SPECIFIER));
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(impl)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlBackend::~OpenAlBackend() = default;

void OpenAlBackend::play(const AudioSource& source, const AudioClip& clip, float fromSeconds) {
    Impl& m = *impl_;
    if (!m.ok()) return;
    Impl::Channel& ch = m.channelFor(source);
    ch.volume = source.volume();
    ch.mute = source.mute();
    ch.pitch = source.pitch();
    ch.loop = source.loop();
    ch.selfPaused = false;
    // What it was sounding fades out on its own device source.
    if (ch.src && Impl::state(ch.src) != AL_INITIAL) ch.src = m.retire(ch.src, true);
    if (!ch.src) alGenSources(1, &ch.src);
    alSourcei(ch.src, AL_BUFFER, static_cast<ALint>(m.bufferFor(clip)));
    alSourcef(ch.src, AL_GAIN, Impl::gain(ch, 1.f));
    alSourcef(ch.src, AL_PITCH, ch.pitch);
    alSourcei(ch.src, AL_LOOPING, ch.loop ? AL_TRUE : AL_FALSE);
    alSourcei(ch.src, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(ch.src, AL_SEC_OFFSET, std::max(0.f, fromSeconds));
    m.start(ch.src, false);
}

void OpenAlBackend::playOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
    Impl& m = *impl_;
    if (!m.ok()) return;
    Impl::Channel& ch = m.channelFor(source);
    // A free voice, else the one that started first gives way.
    Impl::Voice* pick = nullptr;
    for (auto& v : m.voices) {
        const ALint st = Impl::state(v.src);
        if (st != AL_PLAYING && st != AL_PAUSED) {
            pick = &v;
            break;
        }
        if (!pick || v.started < pick->started) pick = &v;
    }
    if (const ALint st = Impl::state(pick->src); st == AL_PLAYING || st == AL_PAUSED)
        pick->src = m.retire(pick->src, true);
    else
        m.cancelFades(pick->src);
    pick->owner = &source;
    pick->scale = volumeScale;
    pick->started = ++m.oneShotSeq;
    alSourcei(pick->src, AL_BUFFER, static_cast<ALint>(m.bufferFor(clip)));
    alSourcef(pick->src, AL_GAIN, Impl::gain(ch, volumeScale));
    alSourcef(pick->src, AL_PITCH, ch.pitch);
    alSourcei(pick->src, AL_LOOPING, AL_FALSE);
    alSourcei(pick->src, AL_SOURCE_RELATIVE, AL_TRUE);
    m.start(pick->src, ch.selfPaused);
}

void OpenAlBackend::stop(const AudioSource& source) {
    Impl& m = *impl_;
    if (m.lost) return;
    if (auto it = m.channels.find(&source); it != m.channels.end()) {
        it->second.selfPaused = false;
        if (it->second.src) it->second.src = m.retire(it->second.src, false);
    }
    for (auto& v : m.voices)
        if (v.owner == &source) {
            v.src = m.retire(v.src, true);
            v.owner = nullptr;
        }
}

void OpenAlBackend::setPaused(const AudioSource& source, bool paused) {
    Impl& m = *impl_;
    if (m.lost) return;
    m.channelFor(source).selfPaused = paused;
    m.forEachOf(source, [&](ALuint src, float, bool) {
        const ALint st = Impl::state(src);
        if (paused) {
            m.pauseSoftly(src);
            // A source the global pause holds stays held, and now also waits for its un-pause.
            m.unhold(src);
        } else if (m.globalPause) {
            // Held by the global pause now: it sounds again when that lifts.
            m.cancelFades(src);
            alSourcef(src, AL_GAIN, m.gainOf(src));
            if (st == AL_PAUSED) m.start(src, false);
        } else if (st == AL_PAUSED || m.fading(src)) {
            m.resumeSoftly(src);
        }
    });
}

void OpenAlBackend::setVolume(const AudioSource& source, float volume, bool mute) {
    Impl& m = *impl_;
    if (m.lost) return;
    Impl::Channel& ch = m.channelFor(source);
    ch.volume = volume;
    ch.mute = mute;
    m.forEachOf(source, [&](ALuint src, float scale, bool) {
        // One that fades to a pause stays down; one that fades in is turned up to this later.
        if (!m.fading(src)) alSourcef(src, AL_GAIN, Impl::gain(ch, scale));
    });
}

void OpenAlBackend::setPitch(const AudioSource& source, float pitch) {
    Impl& m = *impl_;
    if (m.lost) return;
    Impl::Channel& ch = m.channelFor(source);
    ch.pitch = pitch;
    m.forEachOf(source, [&](ALuint src, float, bool) { alSourcef(src, AL_PITCH, pitch); });
}

void OpenAlBackend::setLoop(const AudioSource& source, bool loop) {
    Impl& m = *impl_;
    if (m.lost) return;
    Impl::Channel& ch = m.channelFor(source);
    ch.loop = loop;
    // Only the channel's own source loops; one-shots are always started without looping.
    if (ch.src) alSourcei(ch.src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::release(const AudioSource& source) {
    Impl& m = *impl_;
    auto it = m.channels.find(&source);
    for (auto& v : m.voices)
        if (v.owner == &source) {
            if (!m.lost) v.src = m.retire(v.src, true);
            m.unhold(v.src);
            v.owner = nullptr;
        }
    if (it == m.channels.end()) return;
    if (it->second.src) {
        if (m.lost) {
            m.unhold(it->second.src);
            alDeleteSources(1, &it->second.src);
        } else {
            m.retire(it->second.src, false);
        }
    }
    m.channels.erase(it);
}

void OpenAlBackend::setMasterVolume(float volume) {
    Impl& m = *impl_;
    m.master = std::clamp(volume, 0.f, 1.f);
    if (m.lost) return;
    // Under the global pause, or while the sound comes back from it, the listener's own fade
    // sets it.
    const bool listenerFading = std::any_of(m.fades.begin(), m.fades.end(), [](const Impl::Fade& f) { return f.src == 0; });
    if (!m.globalPause && !listenerFading) alListenerf(AL_GAIN, m.master);
}

void OpenAlBackend::setGlobalPause(bool paused) {
    Impl& m = *impl_;
    if (paused == m.globalPause) return;
    m.globalPause = paused;
    if (!m.ok()) return;
    const bool holding = std::any_of(m.fades.begin(), m.fades.end(),
                                     [](const Impl::Fade& f) { return f.then == Impl::After::HoldAll; });
    m.cancelFades(0);
    if (paused) {
        // Everything fades out through the listener, then holds where it is.
        alListenerf(AL_GAIN, 0.f);
        m.later(0, Impl::After::HoldAll);
        return;
    }
    if (holding) {
        // Lifted before anything was held: it only turns up again.
        alListenerf(AL_GAIN, m.master);
        return;
    }
    for (ALuint src : m.heldByGlobal)
        if (Impl::state(src) == AL_PAUSED) alSourcePlay(src);
    m.heldByGlobal.clear();
    m.later(0, Impl::After::RaiseListener);
}

void OpenAlBackend::pump() {
    Impl& m = *impl_;
    if (m.fades.empty() || m.lost) return;
    const auto now = Impl::Clock::now();
    // Each one due is done and taken off; what it does never adds another.
    for (std::size_t i = 0; i < m.fades.size();) {
        const Impl::Fade f = m.fades[i];
        if (f.due > now) {
            ++i;
            continue;
        }
        m.fades.erase(m.fades.begin() + static_cast<std::ptrdiff_t>(i));
        switch (f.then) {
        case Impl::After::Delete:
            alSourceStop(f.src);
            alDeleteSources(1, &f.src);
            break;
        case Impl::After::Pause:
            // Held by the global pause meanwhile or not, it now waits for its own un-pause.
            m.unhold(f.src);
            if (Impl::state(f.src) == AL_PLAYING) alSourcePause(f.src);
            break;
        case Impl::After::Raise:
            alSourcef(f.src, AL_GAIN, m.gainOf(f.src));
            break;
        case Impl::After::HoldAll: {
            auto holdIfPlaying = [&](ALuint src) {
                if (src && Impl::state(src) == AL_PLAYING) m.hold(src);
            };
            for (auto& [_, ch] : m.channels) holdIfPlaying(ch.src);
            for (auto& v : m.voices) holdIfPlaying(v.src);
            break;
        }
        case Impl::After::RaiseListener:
            alListenerf(AL_GAIN, m.master);
            break;
        }
    }
}

// Though const, this asks the device and may set lost and write the warning.
bool OpenAlBackend::live() const { return !impl_->lost && const_cast<Impl&>(*impl_).ok(); }

int OpenAlBackend::voicesSounding() const {
    int n = 0;
    // Counts one-shots only, paused ones included; the channels' own sources are left out.
    for (const auto& v : impl_->voices) {
        const ALint st = Impl::state(v.src);
        n += (st == AL_PLAYING || st == AL_PAUSED) ? 1 : 0;
    }
    return n;
}

// Clips that are gone still count until the next new clip is uploaded and the sweep removes them.
int OpenAlBackend::buffers() const { return static_cast<int>(impl_->buffers.size()); }

const char* OpenAlBackend::deviceName() const { return alcGetString(impl_->device, ALC_DEVICE_SPECIFIER); }

}  // namespace rb
