/*
 * Gives sound code its envelopes, pitches and sine table, and wraps a fill function into a clip
 * whose samples are computed later. Both wrappers fix the length up front, let the fill write into
 * a zeroed buffer, then scale it to the peak the fill returns. One-shots are then faded at both
 * ends, while loops are centred on zero before scaling.
 */
#include "art/synth.h"

#include <algorithm>
#include <cmath>

namespace rb::art::synth {

float percussive(float t, float attack, float decay) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    // e^-6.9 is about 0.001, which is the -60 dB reached `decay` seconds after the attack.
    return std::exp(-6.9f * (t - attack) / decay);
}

float adsr(float t, float length, float attack, float decay, float sustain, float release) {
    if (t < 0.f) return 0.f;
    auto held = [&](float u) {
        if (u < attack) return u / attack;
        if (u < attack + decay) return 1.f - (1.f - sustain) * (u - attack) / decay;
        return sustain;
    };
    if (t < length) return held(t);
    // The release starts from the level reached at `length`, so a short note doesn't jump: with
    // attack 0.1 and length 0.05 it falls from 0.5.
    const float r = t - length;
    return r >= release ? 0.f : held(length) * (1.f - r / release);
}

const float* detail::sineTable() {
    static const std::vector<float> table = [] {
        // The extra entry lets sineCycles read table[i + 1] when i is 4095.
        std::vector<float> v(kSineTable + 1);
        for (int i = 0; i <= kSineTable; ++i)
            v[static_cast<std::size_t>(i)] = static_cast<float>(std::sin(6.283185307179586 * i / kSineTable));
        return v;
    }();
    return table.data();
}

float midiHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

namespace {
void scalePeak(std::vector<float>& s, float peak) {
    float m = 0.f;
    for (float x : s) m = std::max(m, std::abs(x));
    // Silence stays as it is, since scaling would divide by zero.
    if (m <= 0.f) return;
    const float k = peak / m;
    for (float& x : s) x *= k;
}
}  // namespace

std::shared_ptr<AudioClip> lazy(std::string name, float seconds, std::function<Finish(Buffer&)> fill) {
    const std::size_t n = samplesFor(seconds);
    return AudioClip::deferred(std::move(name), n, kRate, [n, fill = std::move(fill)] {
        Buffer b(n);
        const Finish f = fill(b);
        scalePeak(b.s, f.peak);
        // At most half the clip, so the two ramps never overlap; 0.004 s is 88 samples.
        const std::size_t fade = std::min(b.s.size() / 2, static_cast<std::size_t>(f.fade * kRate));
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            b.s[i] *= g;
            b.s[b.s.size() - 1 - i] *= g;
        }
        return std::move(b.s);
    });
}

std::shared_ptr<AudioClip> lazyLoop(std::string name, std::size_t samples, std::function<float(Buffer&)> fill) {
    return AudioClip::deferred(std::move(name), samples, kRate, [samples, fill = std::move(fill)] {
        Buffer b(samples);
        const float peak = fill(b);
        // A loop has no fades to hide a steady offset: it would thump each time the source starts,
        // pauses or stops, and take headroom from the mix. Removing it keeps the seam as it was.
        double sum = 0.0;
        for (float x : b.s) sum += x;
        const float mean = b.s.empty() ? 0.f : static_cast<float>(sum / static_cast<double>(b.s.size()));
        for (float& x : b.s) x -= mean;
        scalePeak(b.s, peak);
        return std::move(b.s);
    });
}

}  // namespace rb::art::synth
