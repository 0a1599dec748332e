// The two tunes, written out by a small sequencer. Each is one loop: its phrases never come back
// note for note inside it (every phrase has its own melody, and the accompaniment changes by
// section), and notes that ring past the end sound again at the start, so the loop is seamless.
//   menu: F major, 100 beats a minute, electric piano, plucked arpeggios, a round bass, soft drums.
//   gameplay: E minor, 140 a minute, driving saw bass, square lead, power chords, hard drums.
#include <array>
#include <cmath>
#include <vector>

#include "art/sounds.h"
#include "art/synth.h"

namespace rb::art::sounds {
using namespace synth;
namespace {

struct Chord {
    int root;  // MIDI note of the root in the bass octave
    bool minor;
};

std::size_t songSamples(float bpm, int bars) { return samplesFor(static_cast<float>(bars) * 4.f * 60.f / bpm); }

struct Song {
    Buffer& buf;
    float beat;  // seconds
    Song(float bpm, Buffer& b) : buf(b), beat(60.f / bpm) {}
    std::size_t at(float seconds) const { return static_cast<std::size_t>(std::max(0.f, seconds) * kRate); }
};

// --- instruments: each adds one note at `t` seconds, `len` seconds held ------------------------

void epiano(Song& s, float t, float len, float note, float vel) {
    // Two-operator FM: a sine modulated at twice its pitch, the brightness falling away.
    const float f = midiHz(note);
    const float total = len + 0.6f;
    const std::size_t start = s.at(t), n = static_cast<std::size_t>(total * kRate);
    float index = 1.6f / kTau;  // in cycles
    const float fall = std::exp(-5.f / kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        index *= fall;
        const float x = sineCycles(f * u + index * sineCycles(2.f * f * u));
        s.buf.addWrapped(start + i, vel * x * adsr(u, len, 0.005f, 0.6f, 0.35f, 0.5f));
    }
}

void pluck(Song& s, float t, float len, float note, float vel, std::uint32_t seed) {
    // Karplus-Strong: a burst of noise circulating in a delay line the length of one period.
    const float f = midiHz(note);
    const std::size_t period = std::max<std::size_t>(2, static_cast<std::size_t>(kRate / f));
    std::vector<float> line(period);
    Noise nz(seed);
    for (float& x : line) x = nz.next();
    const std::size_t start = s.at(t), n = static_cast<std::size_t>((len + 0.4f) * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = i % period;
        const float x = line[k];
        line[k] = 0.497f * (x + line[(k + 1) % period]);
        const float u = static_cast<float>(i) / kRate;
        s.buf.addWrapped(start + i, vel * x * (u < len ? 1.f : std::max(0.f, 1.f - (u - len) / 0.4f)));
    }
}

void roundBass(Song& s, float t, float len, float note, float vel) {
    const float f = midiHz(note);
    const std::size_t start = s.at(t), n = static_cast<std::size_t>((len + 0.08f) * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        const float ph = f * u;
        const float x = sineCycles(ph) + 0.3f * sineCycles(2.f * ph) + 0.1f * sineCycles(3.f * ph);
        s.buf.addWrapped(start + i, vel * x * adsr(u, len, 0.01f, 0.2f, 0.7f, 0.08f));
    }
}

void sawBass(Song& s, float t, float len, float note, float vel) {
    const float f = midiHz(note);
    LowPass lp;
    float ph = 0.f;
    const std::size_t start = s.at(t), n = static_cast<std::size_t>((len + 0.03f) * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        ph += f / kRate;
        if (ph >= 1.f) ph -= 1.f;
        if (i % 32 == 0) lp.set(300.f + 2200.f * std::exp(-u * 14.f));
        const float saw = 2.f * ph - 1.f;
        s.buf.addWrapped(start + i, vel * lp(saw + 0.5f * sineCycles(ph)) * adsr(u, len, 0.003f, 0.1f, 0.8f, 0.03f));
    }
}

void squareLead(Song& s, float t, float len, float note, float vel) {
    const float f = midiHz(note);
    LowPass lp;
    lp.set(3200.f);
    float ph = 0.f;
    const std::size_t start = s.at(t), n = static_cast<std::size_t>((len + 0.12f) * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        const float vib = 1.f + 0.006f * sineCycles(5.5f * u) * std::min(1.f, u / 0.25f);
        ph += f * vib / kRate;
        if (ph >= 1.f) ph -= 1.f;
        const float sq = ph < 0.35f ? 1.f : -0.54f;  // a narrow pulse, less hollow than a square
        s.buf.addWrapped(start + i, vel * lp(sq) * adsr(u, len, 0.008f, 0.15f, 0.6f, 0.12f));
    }
}

void flute(Song& s, float t, float len, float note, float vel) {
    // Soft sine lead with a breath of noise and a late vibrato.
    const float f = midiHz(note);
    Noise nz(static_cast<std::uint32_t>(note * 131.f + t * 977.f));
    BandPass bp;
    bp.set(f * 2.f, 4.f);
    float ph = 0.f;
    const std::size_t start = s.at(t), n = static_cast<std::size_t>((len + 0.2f) * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        const float vib = 1.f + 0.008f * sineCycles(5.f * u) * std::min(1.f, std::max(0.f, u - 0.2f) / 0.3f);
        ph += f * vib / kRate;
        const float x = sineCycles(ph) + 0.18f * sineCycles(2.f * ph) + 0.25f * bp(nz.next());
        s.buf.addWrapped(start + i, vel * x * adsr(u, len, 0.04f, 0.1f, 0.85f, 0.18f));
    }
}

void powerChord(Song& s, float t, float len, float root, float vel) {
    // Root, fifth and octave, the root doubled a little sharp for width.
    for (float interval : {0.f, 7.f, 12.f, 0.12f})
        for (float detune : {0.f}) {
            const float f = midiHz(root + interval + detune);
            LowPass lp;
            lp.set(1400.f);
            float ph = detune > 0 ? 0.5f : 0.f;
            const std::size_t start = s.at(t), n = static_cast<std::size_t>((len + 0.1f) * kRate);
            for (std::size_t i = 0; i < n; ++i) {
                const float u = static_cast<float>(i) / kRate;
                ph += f / kRate;
                if (ph >= 1.f) ph -= 1.f;
                s.buf.addWrapped(start + i, vel * 0.3f * lp(2.f * ph - 1.f) * adsr(u, len, 0.02f, 0.3f, 0.6f, 0.1f));
            }
        }
}

void kick(Song& s, float t, float vel) {
    float ph = 0.f;
    const std::size_t start = s.at(t), n = static_cast<std::size_t>(0.3f * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        ph += (45.f + 110.f * std::exp(-u * 30.f)) / kRate;
        s.buf.addWrapped(start + i, vel * sineCycles(ph) * percussive(u, 0.001f, 0.28f));
    }
}

void snare(Song& s, float t, float vel, std::uint32_t seed) {
    Noise nz(seed);
    BandPass bp;
    bp.set(2500.f, 0.7f);
    const std::size_t start = s.at(t), n = static_cast<std::size_t>(0.22f * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        const float x = 0.8f * bp(nz.next()) * percussive(u, 0.001f, 0.18f) +
                        0.5f * sineCycles(185.f * u) * percussive(u, 0.001f, 0.07f);
        s.buf.addWrapped(start + i, vel * x);
    }
}

void hat(Song& s, float t, float vel, float decay, std::uint32_t seed) {
    Noise nz(seed);
    float last = 0.f;
    const std::size_t start = s.at(t), n = static_cast<std::size_t>(decay * 1.2f * kRate);
    for (std::size_t i = 0; i < n; ++i) {
        const float u = static_cast<float>(i) / kRate;
        const float x = nz.next();
        const float high = x - last;  // a first difference: only the hiss is left
        last = x;
        s.buf.addWrapped(start + i, vel * 0.5f * high * percussive(u, 0.0005f, decay));
    }
}

// --- writing the parts ------------------------------------------------------------------------

std::array<int, 3> triad(const Chord& c) { return {c.root, c.root + (c.minor ? 3 : 4), c.root + 7}; }

// Rhythms of one bar in eighth notes: {start, length}. The last ones close a phrase.
struct Hit {
    int at, len;
};
const std::vector<std::vector<Hit>> kRhythms = {
    {{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 1}},
    {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {6, 2}},
    {{0, 3}, {3, 1}, {4, 4}},
    {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 1}, {7, 1}},
    {{1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
    {{0, 2}, {2, 2}, {4, 1}, {5, 1}, {6, 1}, {7, 1}},
};
const std::vector<std::vector<Hit>> kCadences = {{{0, 2}, {2, 6}}, {{0, 1}, {1, 1}, {2, 6}}, {{0, 8}}};

// A melody over the chords: steps through the scale, lands on chord tones on the strong eighths,
// and ends each four-bar phrase on a long chord tone. Every phrase draws from its own seed.
void melody(Song& s, const std::vector<Chord>& chords, const std::array<int, 7>& scale, int tonic, int lo, int hi,
            std::uint32_t seed, void (*voice)(Song&, float, float, float, float), float vel, std::size_t firstBar = 0) {
    auto pitchOf = [&](int degree) {
        const int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
        return tonic + 12 * oct + scale[static_cast<std::size_t>(degree - 7 * oct)];
    };
    int degree = 7;  // the tonic an octave up
    const float eighth = s.beat / 2.f;
    for (std::size_t bar = firstBar; bar < chords.size(); ++bar) {
        Noise nz(seed * 7919u + static_cast<std::uint32_t>(bar / 4) * 104729u +
                 static_cast<std::uint32_t>(bar % 4) * 31u);
        const bool cadence = bar % 4 == 3;
        const auto& rhythm = cadence ? kCadences[static_cast<std::size_t>(nz.below(3))]
                                     : kRhythms[static_cast<std::size_t>(nz.below(static_cast<int>(kRhythms.size())))];
        const auto tones = triad(chords[bar]);
        for (std::size_t h = 0; h < rhythm.size(); ++h) {
            const Hit& hit = rhythm[h];
            const int step = nz.below(5) - 2;  // -2..2 scale steps
            degree += step == 0 ? 1 : step;
            int p = pitchOf(degree);
            while (p > hi) p = pitchOf(degree -= 7);
            while (p < lo) p = pitchOf(degree += 7);
            const bool strong = hit.at % 4 == 0 || (cadence && h + 1 == rhythm.size());
            if (strong) {
                // Move to the nearest chord tone.
                int best = p, dist = 99;
                for (int tone : tones)
                    for (int o = -2; o <= 3; ++o) {
                        const int c = tone + 12 * o;
                        if (c >= lo && c <= hi && std::abs(c - p) < dist) {
                            dist = std::abs(c - p);
                            best = c;
                        }
                    }
                p = best;
                while (pitchOf(degree) < p) ++degree;
                while (pitchOf(degree) > p) --degree;
            }
            const float t = (static_cast<float>(bar) * 8.f + static_cast<float>(hit.at)) * eighth;
            voice(s, t, static_cast<float>(hit.len) * eighth * 0.92f, static_cast<float>(p),
                  vel * (strong ? 1.f : 0.8f));
        }
    }
}

}  // namespace

Clip menuTune(std::string name) {
    // Four phrases of four bars: A, A over a new melody, B, then A with a turnaround.
    const Chord F{41, false}, Dm{38, true}, Bb{46, false}, C{48, false}, Gm{43, true}, Am{45, true};
    const std::vector<Chord> chords = {F, Dm, Bb, C, F, Dm, Bb, C, Gm, Am, Bb, C, Dm, Bb, Gm, C};
    return lazyLoop(std::move(name), songSamples(100.f, static_cast<int>(chords.size())), [chords](Buffer& out) {
        Song s(100.f, out);
        const float bar = 4.f * s.beat, eighth = s.beat / 2.f;
        for (std::size_t b = 0; b < chords.size(); ++b) {
            const float t0 = static_cast<float>(b) * bar;
            const auto tones = triad(chords[b]);
            const int section = static_cast<int>(b / 4);
            // Chords on the piano: whole bar in A, pushed halves in B.
            if (section == 2) {
                for (int half = 0; half < 2; ++half)
                    for (int tn : tones)
                        epiano(s, t0 + half * 2.f * s.beat + (half ? eighth : 0.f), 1.5f * s.beat, tn + 24.f, 0.09f);
            } else {
                for (int tn : tones) epiano(s, t0, 3.6f * s.beat, tn + 24.f, 0.1f);
            }
            // Plucked arpeggio in eighths; it climbs in A and rocks up and down after.
            const int up[8] = {0, 1, 2, 3, 2, 1, 0, 1};
            for (int e = 0; e < 8; ++e) {
                const int idx = section == 0 ? e % 4 : up[e];
                const float note =
                    static_cast<float>(idx == 3 ? tones[0] + 12 : tones[static_cast<std::size_t>(idx)]) + 24.f;
                pluck(s, t0 + e * eighth, eighth, note + (section == 3 && e >= 6 ? 12.f : 0.f), 0.12f,
                      static_cast<std::uint32_t>(b * 8 + e + 1));
            }
            // Bass: root and fifth, with a passing note in the last phrase.
            roundBass(s, t0, 1.4f * s.beat, static_cast<float>(tones[0]), 0.32f);
            roundBass(s, t0 + 1.5f * s.beat, 0.45f * s.beat, static_cast<float>(tones[0]), 0.22f);
            roundBass(s, t0 + 2.f * s.beat, 1.4f * s.beat, static_cast<float>(tones[2] - 12), 0.28f);
            if (section == 3) roundBass(s, t0 + 3.5f * s.beat, 0.45f * s.beat, static_cast<float>(tones[1]), 0.22f);
            // Drums: kick on one and three, a soft snare on two and four, hats in eighths.
            kick(s, t0, 0.55f);
            kick(s, t0 + 2.f * s.beat, 0.45f);
            if (section != 0 || b % 2) kick(s, t0 + 2.5f * s.beat, 0.3f);
            snare(s, t0 + s.beat, 0.22f, static_cast<std::uint32_t>(b * 2 + 1));
            snare(s, t0 + 3.f * s.beat, 0.25f, static_cast<std::uint32_t>(b * 2 + 2));
            for (int e = 0; e < 8; ++e)
                hat(s, t0 + e * eighth, e % 2 ? 0.09f : 0.14f, 0.05f, static_cast<std::uint32_t>(b * 16 + e + 7));
            if (b % 4 == 3) snare(s, t0 + 3.5f * s.beat, 0.18f, static_cast<std::uint32_t>(b + 500));
        }
        melody(s, chords, {0, 2, 4, 5, 7, 9, 11}, 65, 69, 88, 17, flute, 0.2f);
        return 0.8f;
    });
}

Clip gameplayTune(std::string name) {
    // Six phrases of four bars: intro groove, A, A', B, bridge, A''.
    const Chord Em{40, true}, C{36, false}, G{43, false}, D{38, false}, Am{45, true}, B{47, false};
    const std::vector<Chord> chords = {Em, C, G, D, Em, C, G, D, Am, Em, C, B, Em, C, G, D, Am, C, G, D, C, D, Em, B};
    return lazyLoop(std::move(name), songSamples(140.f, static_cast<int>(chords.size())), [chords](Buffer& out) {
        Song s(140.f, out);
        const float bar = 4.f * s.beat, eighth = s.beat / 2.f, sixteenth = s.beat / 4.f;
        for (std::size_t b = 0; b < chords.size(); ++b) {
            const float t0 = static_cast<float>(b) * bar;
            const auto tones = triad(chords[b]);
            const int section = static_cast<int>(b / 4);
            // Driving bass in eighths: root, octave jumps on the off-beats after the intro.
            for (int e = 0; e < 8; ++e) {
                float note = static_cast<float>(tones[0]);
                if (section > 0 && e % 2 == 1) note += 12.f;
                if (section == 4 && e >= 6) note = static_cast<float>(tones[2]);
                sawBass(s, t0 + e * eighth, eighth * 0.85f, note, 0.3f);
            }
            // Power chords: held in the verses, stabbed on the beat in the B and the bridge.
            if (section == 3 || section == 4) {
                for (int q = 0; q < 4; ++q)
                    powerChord(s, t0 + q * s.beat + (q % 2 ? eighth : 0.f), eighth, tones[0] + 12.f, 0.22f);
            } else if (section > 0) {
                powerChord(s, t0, 3.8f * s.beat, tones[0] + 12.f, 0.2f);
            }
            // Drums: four on the floor, backbeat, sixteenth hats, a fill closing each phrase.
            for (int q = 0; q < 4; ++q) kick(s, t0 + q * s.beat, 0.6f);
            const bool fill = b % 4 == 3;
            snare(s, t0 + s.beat, 0.4f, static_cast<std::uint32_t>(b * 4 + 1));
            snare(s, t0 + 3.f * s.beat, 0.4f, static_cast<std::uint32_t>(b * 4 + 2));
            if (fill)
                for (int k = 0; k < 4; ++k)
                    snare(s, t0 + 3.f * s.beat + k * sixteenth, 0.2f + 0.06f * k,
                          static_cast<std::uint32_t>(b * 4 + 10 + k));
            for (int k = 0; k < 16; ++k) {
                if (section == 0 && k % 2) continue;
                hat(s, t0 + k * sixteenth, k % 4 == 2 ? 0.16f : 0.09f, k % 4 == 2 ? 0.09f : 0.03f,
                    static_cast<std::uint32_t>(b * 32 + k + 3));
            }
            if (b % 4 == 0 && b > 0) hat(s, t0, 0.35f, 0.9f, static_cast<std::uint32_t>(b + 900));  // a crash cymbal
        }
        // No lead in the intro: the melody comes in with the first verse.
        melody(s, chords, {0, 2, 3, 5, 7, 8, 10}, 64, 64, 84, 29, squareLead, 0.16f, 4);
        return 0.8f;
    });
}

}  // namespace rb::art::sounds
