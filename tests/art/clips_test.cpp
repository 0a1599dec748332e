// The synthesised clips: every name has a sound that fits its use, loops close without a click,
// the engine has a clear pitch, and the tunes are long, musical and different.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "art/art.h"
#include "art/sounds.h"
#include "support/audio_analysis.h"

namespace rb::art {
namespace {

using test::rms;

const std::set<std::string_view> kLoops = {"menu_music", "gameplay_music", "engine_loop", "cockpit_hum"};

TEST(Clips, EveryNameSoundsAtItsLengthAndStaysInRange) {
    for (std::string_view name : clipNames()) {
        SCOPED_TRACE(std::string(name));
        auto c = clip(name);
        ASSERT_TRUE(c);
        const auto& s = c->samples();
        ASSERT_EQ(s.size(), c->sampleCount());
        EXPECT_GT(c->length(), 0.03f);
        EXPECT_GT(rms(s), 0.01) << "silent";
        double top = 0;
        for (float x : s) {
            ASSERT_TRUE(std::isfinite(x));
            top = std::max(top, static_cast<double>(std::abs(x)));
        }
        EXPECT_LE(top, 1.0);
        EXPECT_GT(top, 0.3) << "too quiet to hear over the music";
        if (!kLoops.contains(name)) {
            // One-shots start and end at rest, or they click.
            EXPECT_LT(std::abs(s.front()), 0.02);
            EXPECT_LT(std::abs(s.back()), 0.02);
        }
    }
}

TEST(Clips, NoneCarriesASteadyOffset) {
    // An offset is silent until the source starts or stops, and then it thumps.
    for (std::string_view name : clipNames()) {
        SCOPED_TRACE(std::string(name));
        const auto& s = clip(name)->samples();
        double sum = 0.0;
        for (float x : s) sum += x;
        EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.02 * rms(s));
    }
}

TEST(Clips, AreMadeOnlyWhenFirstHeardAndTheSameEveryTime) {
    auto a = sounds::crash("a"), b = sounds::crash("b");
    EXPECT_FALSE(a->ready());
    EXPECT_GT(a->length(), 0.5f);  // the length is known before the samples
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_TRUE(a->ready());
    auto m1 = sounds::menuTune("m1"), m2 = sounds::menuTune("m2");
    EXPECT_EQ(m1->samples(), m2->samples());
}

TEST(Clips, LoopsRunFromTheirEndIntoTheirStartWithoutAJump) {
    for (std::string_view name : kLoops) {
        SCOPED_TRACE(std::string(name));
        const auto& s = clip(name)->samples();
        // The step across the seam is no larger than the steps inside the clip.
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        const std::size_t at = steps.size() * 999 / 1000;
        std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(at), steps.end());
        EXPECT_LE(std::abs(s.front() - s.back()), steps[at]);
    }
}

TEST(Clips, TheEngineFiresAt315HzAtPitchOne) {
    auto c = clip("engine_loop");
    const auto& s = c->samples();
    // Two loops end to end, so the measurement crosses the seam too.
    std::vector<float> twice(s.begin(), s.end());
    twice.insert(twice.end(), s.begin(), s.end());
    EXPECT_NEAR(test::fundamental(twice, c->sampleRate(), 100, 600), 315.0, 8.0);
}

TEST(Clips, TunesAreMusicLongerThanHalfAMinuteThatNeverRepeatsInside) {
    const double hop = 0.02;
    std::vector<std::vector<std::vector<double>>> pictures;
    for (std::string_view name : {"menu_music", "gameplay_music"}) {
        SCOPED_TRACE(std::string(name));
        auto c = clip(name);
        EXPECT_GE(c->length(), 30.f);
        std::vector<float> twice(c->samples());
        twice.insert(twice.end(), c->samples().begin(), c->samples().end());
        const auto sp = test::bandSpectrogram(twice, c->sampleRate(), hop);
        // Played twice over, the loop itself is found: the measure sees a real repeat...
        const auto loop = test::strongestRepeat(sp, hop, c->length() - 1.0, c->length() + 1.0);
        EXPECT_GT(loop.best, 0.97);
        EXPECT_NEAR(loop.atLag, c->length(), 0.1);
        // ...and finds none at any shorter lag (bars over the same chords score up to about 0.87).
        const auto inside = test::strongestRepeat(sp, hop, 1.0, c->length() - 1.0);
        EXPECT_LT(inside.best, 0.93) << "repeats after " << inside.atLag << " s";

        // Music: a bass line, a melody above it and a beat.
        const auto& s = c->samples();
        EXPECT_GT(test::rms(test::bandPass(s, c->sampleRate(), 40, 200)), 0.03) << "no bass";
        EXPECT_GT(test::rms(test::bandPass(s, c->sampleRate(), 500, 3000)), 0.02) << "no melody";
        const double beat = test::beatPeriod(s, c->sampleRate());
        EXPECT_GT(beat, 0.0) << "no steady beat";
        pictures.push_back(sp);
    }
    // The two tunes are not one another.
    const auto& a = pictures[0];
    const auto& b = pictures[1];
    std::vector<std::vector<double>> both(a.begin(), a.begin() + 1000);
    both.insert(both.end(), b.begin(), b.begin() + 1000);
    EXPECT_LT(test::strongestRepeat(both, hop, 5.0, 39.0).best, 0.8);
}

}  // namespace
}  // namespace rb::art
