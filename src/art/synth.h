#pragma once
// Small building blocks for sounds made in code: a seeded noise source, envelopes, filters and
// a mono buffer that notes are mixed into. Everything is deterministic: the same call gives the
// same samples on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace rb::art::synth {

constexpr int kRate = 22050;
constexpr float kTau = 6.28318530718f;

// xorshift; white noise in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    float next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_) * (2.f / 4294967295.f) - 1.f;
    }
    // Whole numbers in [0, n).
    int below(int n) { return static_cast<int>((next() * 0.5f + 0.5f) * static_cast<float>(n) * 0.99999f); }

private:
    std::uint32_t s_;
};

// One-pole low-pass; `cutoff` in Hz.
class LowPass {
public:
    void set(float cutoff) { a_ = 1.f - std::exp(-kTau * cutoff / kRate); }
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_ = 1.f, y_ = 0.f;
};

// State-variable band-pass; `q` about 0.5 (wide) to 20 (a whistle). It runs twice per sample,
// and its coefficient stays inside the range where this filter is stable.
class BandPass {
public:
    void set(float centre, float q) {
        damp_ = 1.f / q;
        const float f = 2.f * std::sin(3.14159265f * std::min(centre, kRate * 0.45f) / (2.f * kRate));
        f_ = std::min(f, 0.9f * (2.f - damp_));
    }
    float operator()(float x) {
        for (int i = 0; i < 2; ++i) {
            low_ += f_ * band_;
            const float high = x - low_ - damp_ * band_;
            band_ += f_ * high;
        }
        return band_;
    }

private:
    float f_ = 0.1f, damp_ = 1.f, low_ = 0.f, band_ = 0.f;
};

// Attack, then an exponential fall to silence over `decay` seconds (to -60 dB).
float percussive(float t, float attack, float decay);
// Attack, decay to sustain, held until `length`, then released over `release` seconds.
float adsr(float t, float length, float attack, float decay, float sustain, float release);

float midiHz(float note);

namespace detail {
constexpr int kSineTable = 4096;
const float* sineTable();  // kSineTable + 1 entries over one cycle
}  // namespace detail

// sin(2π·cycles) from a table: music renders millions of samples at boot.
inline float sineCycles(float cycles) {
    static const float* table = detail::sineTable();
    // Truncation instead of std::floor, which is a library call without SSE4.1.
    int whole = static_cast<int>(cycles);
    if (cycles < static_cast<float>(whole)) --whole;
    const float x = (cycles - static_cast<float>(whole)) * detail::kSineTable;
    const int i = static_cast<int>(x);
    return table[i] + (table[i + 1] - table[i]) * (x - static_cast<float>(i));
}

// Samples in a clip of `seconds`.
inline std::size_t samplesFor(float seconds) { return static_cast<std::size_t>(std::max(0.f, seconds) * kRate); }

struct Buffer {
    std::vector<float> s;
    explicit Buffer(std::size_t n) : s(n, 0.f) {}
    std::size_t size() const { return s.size(); }
    // Adds x at sample i, wrapping past the end: a looped clip's tails sound at its start.
    void addWrapped(std::size_t i, float x) {
        while (i >= s.size()) i -= s.size();  // tails are far shorter than a loop: at most once
        s[i] += x;
    }
    void add(std::size_t i, float x) {
        if (i < s.size()) s[i] += x;
    }
};

// How a one-shot is finished: its peak scaled to `peak`, the first and last `fade` seconds
// faded so that it starts and ends at rest.
struct Finish {
    float peak;
    float fade = 0.004f;
};

// A clip `seconds` long whose samples `fill` writes when they are first needed.
std::shared_ptr<AudioClip> lazy(std::string name, float seconds, std::function<Finish(Buffer&)> fill);
// The same for a loop of exactly `samples`: no fades, the end runs into the start; `fill`
// gives the peak.
std::shared_ptr<AudioClip> lazyLoop(std::string name, std::size_t samples, std::function<float(Buffer&)> fill);

}  // namespace rb::art::synth
