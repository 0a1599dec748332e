#pragma once
// Measuring sound in tests: WAV files as OpenAL Soft's wave driver writes them, loudness,
// the fundamental by autocorrelation, and band spectrograms to compare stretches of music.
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace rb::test {

struct Wave {
    int rate = 0;
    std::vector<float> samples;  // mono: channels averaged
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
    // Samples from `from` to `to` seconds (clamped).
    std::vector<float> slice(double from, double to) const {
        const auto clampIdx = [&](double t) {
            return static_cast<std::size_t>(std::clamp(t * rate, 0.0, static_cast<double>(samples.size())));
        };
        return {samples.begin() + static_cast<std::ptrdiff_t>(clampIdx(from)),
                samples.begin() + static_cast<std::ptrdiff_t>(clampIdx(to))};
    }
};

// Reads 16-bit PCM or 32-bit float WAV (any channel count); an empty Wave when unreadable.
inline Wave readWav(const std::string& path) {
    Wave w;
    std::ifstream f(path, std::ios::binary);
    std::vector<char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) return w;
    auto u16 = [&](std::size_t o) { std::uint16_t v; std::memcpy(&v, d.data() + o, 2); return v; };
    auto u32 = [&](std::size_t o) { std::uint32_t v; std::memcpy(&v, d.data() + o, 4); return v; };
    int format = 0, channels = 0, bits = 0;
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const std::uint32_t size = u32(pos + 4);
        const std::size_t body = pos + 8;
        if (std::memcmp(d.data() + pos, "fmt ", 4) == 0) {
            format = u16(body);
            channels = u16(body + 2);
            w.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(body + 24);  // the sub-format's first field
        } else if (std::memcmp(d.data() + pos, "data", 4) == 0 && channels > 0) {
            // The wave driver leaves the size open while it records; take what is there.
            const std::size_t end = std::min(d.size(), size == 0 || size == 0xFFFFFFFFu ? d.size() : body + size);
            const std::size_t frameBytes = static_cast<std::size_t>(channels) * static_cast<std::size_t>(bits / 8);
            for (std::size_t o = body; frameBytes && o + frameBytes <= end; o += frameBytes) {
                float sum = 0.f;
                for (int c = 0; c < channels; ++c) {
                    const std::size_t at = o + static_cast<std::size_t>(c) * static_cast<std::size_t>(bits / 8);
                    if (format == 3 && bits == 32) {
                        float v;
                        std::memcpy(&v, d.data() + at, 4);
                        sum += v;
                    } else if (format == 1 && bits == 16) {
                        sum += static_cast<float>(static_cast<std::int16_t>(u16(at))) / 32768.f;
                    }
                }
                w.samples.push_back(sum / static_cast<float>(channels));
            }
            break;
        }
        pos = body + size + (size & 1);
    }
    return w;
}

inline double rms(const std::vector<float>& s) {
    double e = 0;
    for (float x : s) e += static_cast<double>(x) * x;
    return s.empty() ? 0.0 : std::sqrt(e / static_cast<double>(s.size()));
}

inline double peak(const std::vector<float>& s) {
    double m = 0;
    for (float x : s) m = std::max(m, static_cast<double>(std::abs(x)));
    return m;
}

// Second-order high-pass at `lo` then low-pass at `hi` (RBJ biquads), each twice.
inline std::vector<float> bandPass(const std::vector<float>& in, int rate, double lo, double hi) {
    auto biquad = [rate](std::vector<float> x, double f, bool high) {
        const double w = 2 * M_PI * f / rate, c = std::cos(w), a = std::sin(w) / (2 * 0.7071);
        const double b0 = high ? (1 + c) / 2 : (1 - c) / 2, b1 = high ? -(1 + c) : 1 - c, b2 = b0;
        const double a0 = 1 + a, a1 = -2 * c, a2 = 1 - a;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (float& v : x) {
            const double y = (b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2) / a0;
            x2 = x1, x1 = v, y2 = y1, y1 = y;
            v = static_cast<float>(y);
        }
        return x;
    };
    return biquad(biquad(biquad(biquad(in, lo, true), lo, true), hi, false), hi, false);
}

// The period in seconds of the strongest steady pulse between 0.2 and 1.5 s (the beat or a
// multiple of it), from the autocorrelation of the onsets; 0 when no pulse stands out.
inline double beatPeriod(const std::vector<float>& s, int rate) {
    const std::size_t hop = static_cast<std::size_t>(rate / 100);  // 10 ms
    std::vector<double> env;
    for (std::size_t i = 0; i + hop <= s.size(); i += hop) {
        double e = 0;
        for (std::size_t k = 0; k < hop; ++k) e += static_cast<double>(s[i + k]) * s[i + k];
        env.push_back(std::log(e + 1e-6));
    }
    std::vector<double> onset(env.size(), 0.0);
    for (std::size_t i = 1; i < env.size(); ++i) onset[i] = std::max(0.0, env[i] - env[i - 1]);
    double mean = 0;
    for (double o : onset) mean += o;
    mean /= static_cast<double>(onset.size());
    for (double& o : onset) o -= mean;
    auto corr = [&](std::size_t lag) {
        double c = 0;
        for (std::size_t i = 0; i + lag < onset.size(); ++i) c += onset[i] * onset[i + lag];
        return c / static_cast<double>(onset.size() - lag);
    };
    const double zero = corr(0);
    double best = 0;
    std::size_t bestLag = 0;
    for (std::size_t lag = 20; lag <= 150; ++lag)
        if (const double c = corr(lag); c > best) best = c, bestLag = lag;
    return zero > 0 && best > 0.25 * zero ? static_cast<double>(bestLag) / 100.0 : 0.0;
}

// The fundamental in Hz between `lo` and `hi`: the first lag whose normalised autocorrelation
// comes within a margin of the best one (so an octave below, which correlates as well, is not
// taken). 0 when nothing periodic is found.
inline double fundamental(const std::vector<float>& s, int rate, double lo, double hi) {
    const int minLag = static_cast<int>(rate / hi), maxLag = static_cast<int>(rate / lo);
    if (static_cast<int>(s.size()) < maxLag * 3) return 0;
    const int n = static_cast<int>(s.size()) - maxLag;
    std::vector<double> r(static_cast<std::size_t>(maxLag + 1), 0.0);
    double e0 = 0;
    for (int i = 0; i < n; ++i) e0 += static_cast<double>(s[static_cast<std::size_t>(i)]) * s[static_cast<std::size_t>(i)];
    if (e0 <= 0) return 0;
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag) {
        double c = 0, e1 = 0;
        for (int i = 0; i < n; ++i) {
            const double b = s[static_cast<std::size_t>(i + lag)];
            c += s[static_cast<std::size_t>(i)] * b;
            e1 += b * b;
        }
        r[static_cast<std::size_t>(lag)] = e1 > 0 ? c / std::sqrt(e0 * e1) : 0;
        best = std::max(best, r[static_cast<std::size_t>(lag)]);
    }
    if (best < 0.3) return 0;
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        const double v = r[static_cast<std::size_t>(lag)];
        if (v >= 0.9 * best && v >= r[static_cast<std::size_t>(lag - 1)] && v >= r[static_cast<std::size_t>(lag + 1)])
            return static_cast<double>(rate) / lag;
    }
    return 0;
}

// Band energies (log, each band normalised over the whole) of frames of `frame` samples, `hop` apart: a coarse picture of what
// sounds when, robust to the resampling a device does.
inline std::vector<std::vector<double>> bandSpectrogram(const std::vector<float>& s, int rate, double hopSeconds = 0.02,
                                                        int bands = 48) {
    // About 20 ms of sound, whatever the rate.
    std::size_t frame = 256;
    while (frame < static_cast<std::size_t>(rate) / 40) frame <<= 1;
    const std::size_t hop = static_cast<std::size_t>(hopSeconds * rate);
    std::vector<std::vector<double>> out;
    std::vector<std::complex<double>> buf(frame);
    for (std::size_t start = 0; start + frame <= s.size(); start += hop) {
        for (std::size_t i = 0; i < frame; ++i) {
            const double win = 0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / frame);
            buf[i] = s[start + i] * win;
        }
        // In-place radix-2 FFT.
        for (std::size_t i = 1, j = 0; i < frame; ++i) {
            std::size_t bit = frame >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(buf[i], buf[j]);
        }
        for (std::size_t len = 2; len <= frame; len <<= 1) {
            const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
            for (std::size_t i = 0; i < frame; i += len) {
                std::complex<double> wn = 1;
                for (std::size_t k = 0; k < len / 2; ++k, wn *= w) {
                    const auto u = buf[i + k], v = buf[i + k + len / 2] * wn;
                    buf[i + k] = u + v;
                    buf[i + k + len / 2] = u - v;
                }
            }
        }
        // Bands spaced evenly in log frequency from 60 Hz to 8 kHz.
        std::vector<double> e(static_cast<std::size_t>(bands), 1e-9);
        for (std::size_t k = 1; k < frame / 2; ++k) {
            const double hz = static_cast<double>(k) * rate / frame;
            if (hz < 60 || hz >= 8000) continue;
            const auto b = static_cast<std::size_t>(std::log(hz / 60) / std::log(8000.0 / 60) * bands);
            e[std::min(b, e.size() - 1)] += std::norm(buf[k]);
        }
        for (double& x : e) x = std::log(x);
        out.push_back(std::move(e));
    }
    // Each band as its change over time: how loud it is on average says nothing about what plays.
    for (std::size_t k = 0; k < static_cast<std::size_t>(bands) && !out.empty(); ++k) {
        double mean = 0, var = 0;
        for (const auto& f : out) mean += f[k];
        mean /= static_cast<double>(out.size());
        for (const auto& f : out) var += (f[k] - mean) * (f[k] - mean);
        const double sd = std::sqrt(var / static_cast<double>(out.size()));
        for (auto& f : out) f[k] = sd > 1e-6 ? (f[k] - mean) / sd : 0.0;
    }
    return out;
}

// Pearson correlation of two spectrogram stretches, frame by frame over all bands: near 1 when
// the same music sounds in both.
inline double similarity(const std::vector<std::vector<double>>& sp, std::size_t a, std::size_t b, std::size_t frames) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0, n = 0;
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t k = 0; k < sp[a + f].size(); ++k) {
            const double x = sp[a + f][k], y = sp[b + f][k];
            sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y, n += 1;
        }
    const double cov = sab / n - sa / n * sb / n;
    const double va = saa / n - sa / n * sa / n, vb = sbb / n - sb / n * sb / n;
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

// The strongest match between the music at any time and the music `lag` later, over lags from
// `minLag` to `maxLag` seconds, comparing stretches of `window` seconds. A tune that loops
// every P seconds scores near 1 at the lag P.
struct RepeatScore {
    double best = 0;
    double atLag = 0;
};
inline RepeatScore strongestRepeat(const std::vector<std::vector<double>>& sp, double hopSeconds, double minLag,
                                   double maxLag, double window = 2.0) {
    RepeatScore r;
    const auto w = static_cast<std::size_t>(window / hopSeconds);
    for (auto lag = static_cast<std::size_t>(minLag / hopSeconds); lag <= static_cast<std::size_t>(maxLag / hopSeconds);
         ++lag) {
        if (lag + w > sp.size()) break;
        for (std::size_t a = 0; a + lag + w <= sp.size(); a += w) {
            const double s = similarity(sp, a, a + lag, w);
            if (s > r.best) r = {s, static_cast<double>(lag) * hopSeconds};
        }
    }
    return r;
}

}  // namespace rb::test
