// Short effects. Interface sounds are clean tones with quick decays; driving sounds are shaped
// noise with a low body, so they sit under the music rather than on top of it.
#include <cmath>

#include "art/sounds.h"
#include "art/synth.h"

namespace rb::art::sounds {
using namespace synth;
namespace {

// A sine blip of `hz` that glides to `toHz`, with a soft second harmonic.
void blip(Buffer& b, float at, float len, float hz, float toHz, float gain, float decay) {
    // Phase is summed sample by sample because the pitch moves. Using sin(kTau * f * t) instead
    // would glide twice as far: from 2100 towards 1700 Hz it would sound like 1300 Hz at the end.
    float phase = 0.f;
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    const std::size_t n = static_cast<std::size_t>(len * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = hz + (toHz - hz) * (t / len);
        phase += kTau * f / kRate;
        const float e = percussive(t, 0.002f, decay);
        b.add(start + i, gain * e * (std::sin(phase) + 0.25f * std::sin(2.f * phase)));
    }
}

// A bright bell-like note: a few inharmonic partials.
void bell(Buffer& b, float at, float hz, float gain, float decay) {
    // Each pair is a multiple of `hz` and a loudness. The 2.76 and 5.4 multiples fall between
    // whole harmonics, which gives the metallic colour.
    const float partials[][2] = {{1.f, 1.f}, {2.76f, 0.35f}, {5.4f, 0.15f}, {2.f, 0.3f}};
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    // The note's length follows from its decay: 0.35 gives 0.42 s of samples.
    const std::size_t n = static_cast<std::size_t>(decay * 1.2f * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        float x = 0.f;
        // Higher partials get a shorter decay, as in a struck bell. With `decay` 0.4 the
        // fundamental is given 0.6 and the 5.4 partial about 0.11, so the bright edge goes first.
        for (auto& p : partials)
            x += p[1] * std::sin(kTau * hz * p[0] * t) * percussive(t, 0.002f, decay / p[0] * 1.5f);
        b.add(start + i, gain * x);
    }
}

// Noise through a band-pass whose centre slides from `f0` to `f1`, under an envelope.
template <class Env>
void sweptNoise(Buffer& b, std::uint32_t seed, float at, float len, float f0, float f1, float q, float gain, Env env) {
    // Noise and filter are local to the call, so layers with different seeds do not share a noise
    // stream or filter state.
    Noise nz(seed);
    BandPass bp;
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    const std::size_t n = static_cast<std::size_t>(len * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float u = t / len;
        // The centre moves by equal ratios in equal times, which the ear hears as an even slide:
        // from 400 to 4000 Hz it is near 1265 Hz halfway, not 2200. Both ends must be above zero.
        bp.set(f0 * std::pow(f1 / f0, u), q);
        // The envelope gets the time twice: `t` in seconds for attacks of a fixed length, and `u`
        // from 0 to just under 1 for fades that fit any length.
        b.add(start + i, gain * env(t, u) * bp(nz.next()));
    }
}

// A falling sine thump: the body of an impact.
void thump(Buffer& b, float at, float hz, float toHz, float gain, float decay) {
    float phase = 0.f;
    const std::size_t start = static_cast<std::size_t>(at * kRate);
    const std::size_t n = static_cast<std::size_t>(decay * 1.3f * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The pitch drops fast and then settles on `toHz`. After 1/18 s about 37% of the gap is
        // left, so a fall from 110 to 40 Hz has reached about 66 Hz. Phase is summed for the same
        // reason as in blip().
        phase += kTau * (toHz + (hz - toHz) * std::exp(-t * 18.f)) / kRate;
        b.add(start + i, gain * percussive(t, 0.001f, decay) * std::sin(phase));
    }
}

}  // namespace

Clip uiClick(std::string name) {
    return lazy(std::move(name), 0.06f, [](Buffer& b) {
        blip(b, 0.f, 0.06f, 2100.f, 1700.f, 1.f, 0.03f);
        // Ten milliseconds of noise give the click its hard edge; the tone carries on for the
        // remaining 50.
        sweptNoise(b, 11, 0.f, 0.01f, 4000.f, 3000.f, 1.f, 0.6f, [](float, float u) { return 1.f - u; });
        return Finish{0.7f};
    });
}

Clip button(std::string name) {
    return lazy(std::move(name), 0.12f, [](Buffer& b) {
        blip(b, 0.f, 0.05f, 1200.f, 1150.f, 1.f, 0.04f);
        // The second, higher tone starts 5 ms before the first one stops, so there is no gap, and
        // it ends exactly at the clip's 0.12 s.
        blip(b, 0.045f, 0.075f, 1600.f, 1580.f, 0.9f, 0.06f);
        return Finish{0.7f};
    });
}

Clip tick(std::string name) {
    return lazy(std::move(name), 0.05f, [](Buffer& b) {
        blip(b, 0.f, 0.05f, 3200.f, 3000.f, 1.f, 0.015f);
        return Finish{0.7f};
    });
}

Clip swishRight(std::string name) {
    // A jet's roar: a wide band of noise over a low rumble, swelling and then easing off.
    return lazy(std::move(name), 1.2f, [](Buffer& b) {
        // Three factors shape the swell: an 80 ms rise, a slow easing, and a cubic term that stays
        // near 1 until late and then closes to zero. Halfway they give 1 * 0.7 * 0.875, about
        // 0.61.
        sweptNoise(b, 21, 0.f, 1.2f, 900.f, 2400.f, 0.7f, 1.f,
                   [](float t, float u) { return std::min(1.f, t / 0.08f) * (1.f - 0.6f * u) * (1.f - u * u * u); });
        // The rumble has its own seed, so it is not the same noise as the roar filtered lower.
        sweptNoise(b, 22, 0.f, 1.2f, 120.f, 160.f, 1.5f, 1.4f,
                   [](float t, float u) { return std::min(1.f, t / 0.05f) * (1.f - u); });
        return Finish{0.8f, 0.01f};
    });
}

Clip swishLeft(std::string name) {
    return lazy(std::move(name), 0.3f, [](Buffer& b) {
        // The band slides down here, where swishRight's slides up.
        sweptNoise(b, 31, 0.f, 0.3f, 3000.f, 700.f, 2.f, 1.f,
                   [](float t, float u) { return std::min(1.f, t / 0.03f) * (1.f - u); });
        return Finish{0.6f};
    });
}

Clip purchase(std::string name) {
    return lazy(std::move(name), 0.55f, [](Buffer& b) {
        // Notes 84, 88 and 91 are a major chord. They start 80 ms apart but ring for over 0.4 s,
        // so they pile up into the chord.
        bell(b, 0.f, midiHz(84), 0.7f, 0.35f);
        bell(b, 0.08f, midiHz(88), 0.7f, 0.35f);
        bell(b, 0.16f, midiHz(91), 0.8f, 0.4f);
        return Finish{0.7f};
    });
}

Clip sensitivity(std::string name) {
    return lazy(std::move(name), 0.2f, [](Buffer& b) {
        blip(b, 0.f, 0.2f, 700.f, 1100.f, 1.f, 0.12f);
        return Finish{0.6f};
    });
}

Clip resume(std::string name) {
    return lazy(std::move(name), 0.35f, [](Buffer& b) {
        // Equal start and end pitches make blip() hold a steady note. The second is seven
        // semitones higher and enters 20 ms before the first stops.
        blip(b, 0.f, 0.12f, midiHz(76), midiHz(76), 1.f, 0.1f);
        blip(b, 0.1f, 0.25f, midiHz(83), midiHz(83), 1.f, 0.18f);
        return Finish{0.6f};
    });
}

Clip gearShift(std::string name) {
    // A short mechanical clunk, then a puff of released air.
    return lazy(std::move(name), 0.35f, [](Buffer& b) {
        thump(b, 0.f, 220.f, 90.f, 1.f, 0.08f);
        sweptNoise(b, 41, 0.f, 0.04f, 2500.f, 1800.f, 3.f, 0.8f, [](float, float u) { return 1.f - u; });
        // The air starts at 50 ms, just after the 40 ms click of noise, and its squared fade thins
        // out quickly before the clip ends at 0.35 s.
        sweptNoise(b, 42, 0.05f, 0.3f, 5000.f, 2500.f, 0.8f, 0.5f,
                   [](float t, float u) { return std::min(1.f, t / 0.02f) * (1.f - u) * (1.f - u); });
        return Finish{0.65f};
    });
}

Clip startGame(std::string name) {
    return lazy(std::move(name), 0.85f, [](Buffer& b) {
        blip(b, 0.f, 0.2f, midiHz(72), midiHz(72), 1.f, 0.18f);
        blip(b, 0.18f, 0.2f, midiHz(76), midiHz(76), 1.f, 0.18f);
        // The last two notes sound together, an upper octave of the first note at half gain over
        // the chord's fifth. Both end at 0.36 + 0.49 = 0.85 s, the clip's length.
        blip(b, 0.36f, 0.49f, midiHz(79), midiHz(79), 1.f, 0.45f);
        blip(b, 0.36f, 0.49f, midiHz(84), midiHz(84), 0.5f, 0.45f);
        return Finish{0.7f};
    });
}

Clip finishFanfare(std::string name) {
    return lazy(std::move(name), 1.1f, [](Buffer& b) {
        // MIDI note numbers, each bell 0.1 s after the one before; the held top note then enters
        // at 0.4 s and lasts to the end at 1.1 s.
        const int notes[] = {67, 72, 76, 79};
        for (int i = 0; i < 4; ++i)
            bell(b, 0.1f * static_cast<float>(i), midiHz(static_cast<float>(notes[i])), 0.6f, 0.8f);
        blip(b, 0.4f, 0.7f, midiHz(84), midiHz(84), 0.6f, 0.6f);
        return Finish{0.75f, 0.01f};
    });
}

Clip trafficHit(std::string name) {
    return lazy(std::move(name), 0.4f, [](Buffer& b) {
        thump(b, 0.f, 140.f, 50.f, 1.f, 0.3f);
        // The noise is cut at 0.25 s, while the thump's 0.39 s of samples carry on beneath it.
        sweptNoise(b, 51, 0.f, 0.25f, 1800.f, 400.f, 0.8f, 1.2f,
                   [](float t, float) { return percussive(t, 0.001f, 0.2f); });
        return Finish{0.85f};
    });
}

Clip nitroStart(std::string name) {
    // Ignition: a rising whoosh with a tone that climbs with it.
    return lazy(std::move(name), 0.6f, [](Buffer& b) {
        sweptNoise(b, 61, 0.f, 0.6f, 400.f, 4000.f, 1.2f, 1.f,
                   [](float t, float u) { return std::min(1.f, t / 0.15f) * (1.f - u * u); });
        // The tone's decay is longer than the tone itself, so it is still sounding as the whoosh
        // reaches its peak and fades.
        blip(b, 0.f, 0.6f, 180.f, 520.f, 0.35f, 0.8f);
        return Finish{0.8f, 0.01f};
    });
}

Clip crash(std::string name) {
    // A heavy thump, a burst of noise and the ring of bent metal.
    return lazy(std::move(name), 0.9f, [](Buffer& b) {
        thump(b, 0.f, 110.f, 40.f, 1.2f, 0.45f);
        sweptNoise(b, 71, 0.f, 0.9f, 3000.f, 500.f, 0.6f, 1.5f,
                   [](float t, float) { return percussive(t, 0.001f, 0.5f); });
        // These frequencies are not whole multiples of the lowest (about 2.27, 3.31 and 4.71
        // times), so they clang instead of merging into one note.
        const float metal[] = {523.f, 1187.f, 1733.f, 2461.f};
        const std::size_t n = b.size();
        for (std::size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kRate;
            float x = 0.f;
            for (float f : metal) x += std::sin(kTau * f * t);
            // The ring's envelope runs 10 ms behind the thump and the noise, so the metal answers
            // the blow.
            b.add(i, 0.12f * x * percussive(t - 0.01f, 0.002f, 0.7f));
        }
        return Finish{0.9f, 0.01f};
    });
}

Clip nearMiss(std::string name) {
    // A car rushing past: noise that swells and drops in pitch, like a passing horn's Doppler.
    return lazy(std::move(name), 0.5f, [](Buffer& b) {
        // The squared sine is zero at both ends and peaks halfway, at 0.25 s, when the sliding
        // band is passing about 1250 Hz.
        sweptNoise(b, 81, 0.f, 0.5f, 2600.f, 600.f, 1.5f, 1.f,
                   [](float, float u) { return std::sin(3.14159f * u) * std::sin(3.14159f * u); });
        blip(b, 0.f, 0.5f, 620.f, 480.f, 0.25f, 0.6f);
        return Finish{0.7f, 0.01f};
    });
}

Clip brake(std::string name) {
    // Tyre squeal: a narrow band of noise that wavers around 2.4 kHz.
    return lazy(std::move(name), 0.7f, [](Buffer& b) {
        // sweptNoise() cannot do this: the centre wavers as well as slides, and two filters must
        // follow it together.
        Noise nz(91);
        BandPass bp, bp2;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // This 0.7, like the 0.7 given to lazy(), is the clip's length; change both together
            // or the fade will not reach zero at the end.
            const float u = t / 0.7f;
            // Wavers 180 Hz either way seven times a second while sinking by 500 Hz, so the squeal
            // ends around 1900 Hz as the car slows.
            const float centre = 2400.f + 180.f * std::sin(kTau * 7.f * t) - 500.f * u;
            bp.set(centre, 18.f);
            bp2.set(centre * 1.5f, 14.f);
            // One noise sample feeds both filters. Drawing a second would give the upper band
            // unrelated noise and use up the stream twice as fast.
            const float x = nz.next();
            const float env = std::min(1.f, t / 0.04f) * (1.f - u);
            b.add(i, env * (bp(x) + 0.5f * bp2(x)));
        }
        return Finish{0.6f, 0.01f};
    });
}

Clip boosterPickup(std::string name) {
    // A power-up: a rising square-ish tone with a shimmer on top.
    return lazy(std::move(name), 0.4f, [](Buffer& b) {
        float phase = 0.f;
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            // Climbs two octaves at an even musical rate: 300 Hz at the start, 600 at 0.2 s, 1200
            // at 0.4 s.
            const float f = 300.f * std::pow(4.f, t / 0.4f);
            phase += kTau * f / kRate;
            // The first three terms of a square wave's series: odd harmonics, each divided by its
            // number.
            const float sq = std::sin(phase) + std::sin(3.f * phase) / 3.f + std::sin(5.f * phase) / 5.f;
            b.add(i, 0.6f * sq * std::min(1.f, t / 0.01f) * (1.f - t / 0.4f));
        }
        // Starting at 0.25 s with 0.144 s of samples, the shimmer just fits inside the 0.4 s clip.
        bell(b, 0.25f, midiHz(96), 0.3f, 0.12f);
        return Finish{0.6f};
    });
}

Clip coinPickup(std::string name) {
    return lazy(std::move(name), 0.2f, [](Buffer& b) {
        blip(b, 0.f, 0.06f, midiHz(83), midiHz(83), 1.f, 0.06f);
        // Five semitones above the first note, overlapping it by 5 ms and ending with the clip at
        // 0.2 s.
        blip(b, 0.055f, 0.145f, midiHz(88), midiHz(88), 1.f, 0.12f);
        return Finish{0.6f};
    });
}

}  // namespace rb::art::sounds
