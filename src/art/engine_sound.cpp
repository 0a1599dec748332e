// The engine and the cockpit hum. Both are loops: every part of them repeats a whole number of
// times per loop, so the end runs into the start without a click. The engine's pitch is set by
// the vehicle every frame (about 0.1 idling to 0.7 at the top gear); at pitch 1 its firing rate
// is 315 Hz, so it sits between a 30 Hz rumble and a 220 Hz howl as the car drives.
#include <cmath>

#include "art/sounds.h"
#include "art/synth.h"

namespace rb::art::sounds {
using namespace synth;
namespace {

// Noise low-passed around a circle: the filter runs over the loop once to settle, so its state
// at the end is the one it started from.
std::vector<float> loopedNoise(std::size_t n, std::uint32_t seed, float cutoff) {
    Noise nz(seed);
    std::vector<float> raw(n);
    for (float& x : raw) x = nz.next();
    LowPass lp;
    lp.set(cutoff);
    for (float x : raw) lp(x);
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = lp(raw[i]);
    return out;
}

}  // namespace

Clip engineLoop(std::string name) {
    constexpr int kPeriod = 70;    // samples per firing at pitch 1 (315 Hz)
    constexpr int kFirings = 300;  // per loop; even, so the uneven pair of cylinders repeats
    constexpr std::size_t n = static_cast<std::size_t>(kPeriod) * kFirings;
    return lazyLoop(std::move(name), n, [](Buffer& b) {
        const std::vector<float> hiss = loopedNoise(n, 1234, 1800.f);
        Noise jitter(99);
        for (int k = 0; k < kFirings; ++k) {
            // Each firing is a decaying knock ringing through the exhaust; the pairs are uneven and
            // each one a little different, which is what makes it rough rather than a buzz.
            const float strength = (k % 2 ? 0.82f : 1.f) * (0.9f + 0.1f * jitter.next());
            for (int i = 0; i < kPeriod * 2; ++i) {
                const float t = static_cast<float>(i) / kRate;
                const float knock = std::exp(-t * 900.f) * std::sin(kTau * 1.2f * 315.f * t * 2.2f);
                const float body = std::exp(-t * 500.f) * std::sin(kTau * 315.f * t);
                const std::size_t at = static_cast<std::size_t>(k) * kPeriod + static_cast<std::size_t>(i);
                const float noiseBurst = hiss[at % n] * std::exp(-t * 1500.f) * 1.4f;
                b.addWrapped(at, strength * (0.9f * body + 0.45f * knock + noiseBurst));
            }
        }
        // A steady low fundamental under the knocks keeps the pitch clear at low revs.
        for (std::size_t i = 0; i < n; ++i) {
            const float ph = kTau * static_cast<float>(i % kPeriod) / kPeriod;
            b.s[i] += 0.35f * std::sin(ph) + 0.12f * std::sin(2.f * ph);
        }
        return 0.8f;
    });
}

Clip cockpitHum(std::string name) {
    // 60 Hz and its partials fit 120 times into 2 s.
    return lazyLoop(std::move(name), samplesFor(2.f), [](Buffer& b) {
        const std::vector<float> air = loopedNoise(b.size(), 4321, 400.f);
        for (std::size_t i = 0; i < b.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            b.s[i] = 0.6f * std::sin(kTau * 60.f * t) + 0.25f * std::sin(kTau * 120.f * t) +
                     0.1f * std::sin(kTau * 180.f * t) + 0.8f * air[i];
        }
        return 0.5f;
    });
}

}  // namespace rb::art::sounds
