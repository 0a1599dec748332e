// What a player hears, recorded: the binary runs in a window under Xvfb with OpenAL Soft's wave
// driver writing the mix to a file, and the file is measured. A device plays in real time, so
// these runs take as long as they sound.
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "art/art.h"
#include "e2e/e2e_support.h"
#include "support/audio_analysis.h"
#include "support/virtual_display.h"

namespace rb::test {
namespace {

constexpr int kRate = 22050;  // the clips' own rate: the device plays them sample for sample

// A profile whose volumes are set before the first run reads them.
std::string profileWith(const ScratchDir& dir, float music, float effects) {
    const std::string P = dir / "profile.sqlite3";
    Result r = roadblaze({"--headless", "--profile", P, "--frames", "2"}, dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // A profile whose menu has started once: its first start would set the music to 0.65.
    std::string sql = "insert or replace into prefs(key, kind, value) values('Fist_Time', 'int', 1);";
    for (auto [key, value] : {std::pair{"Music", music}, {"Sound", effects}, {"Nos", effects}, {"pickups", effects}})
        sql += "insert or replace into prefs(key, kind, value) values('" + std::string(key) + "', 'float', " +
               std::to_string(value) + ");";
    sqlite(P, sql, dir);
    return P;
}

// The game in a virtual display with the sound going to `dir/sound.wav`; started, not awaited.
struct Recording {
    const ScratchDir* dir;
    pid_t pid = -1;
};
Recording startRecording(const ScratchDir& dir, std::vector<std::string> args) {
    const std::string conf = dir / "alsoft.conf", wav = dir / "sound.wav";
    std::ofstream(conf) << "[general]\ndrivers=wave\nfrequency=" << kRate
                        << "\nchannels=mono\nsample-type=int16\n[wave]\nfile=" << wav << "\n";
    static int display = 100 + getpid() % 400;
    display += 2;
    // A small window: what is heard does not depend on how much is drawn, and a software GL
    // driver on a busy machine keeps pace with the sound more easily.
    args.insert(args.begin(), {"xvfb-run", "-a", "-n", std::to_string(display), "-s", "-screen 0 640x360x24",
                               RB_TEST_BINARY, "--width", "480", "--height", "270", "--dt", "0.0166667"});
    const WindowedChildren windowed;
    SoundRunEnvironment env(conf);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addchdir_np(&fa, dir.path().c_str());
    posix_spawn_file_actions_addopen(&fa, 1, (dir / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, (dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Recording rec{&dir};
    if (posix_spawnp(&rec.pid, "xvfb-run", &fa, nullptr, argv.data(), env.envp.data()) != 0) rec.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return rec;
}

Wave finish(const Recording& rec) {
    int status = 0;
    if (rec.pid > 0) waitpid(rec.pid, &status, 0);
    const std::string err = readAll(*rec.dir / "err.txt");
    EXPECT_TRUE(rec.pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << err;
    EXPECT_EQ(err.find("No window"), std::string::npos) << err;
    EXPECT_EQ(err.find("No audio device"), std::string::npos) << err;
    Wave w = readWav(*rec.dir / "sound.wav");
    EXPECT_EQ(w.rate, kRate) << "no recording: " << err;
    return w;
}

Wave record(const ScratchDir& dir, std::vector<std::string> args) { return finish(startRecording(dir, std::move(args))); }

// Where in the recording the clip sounds best, and how alike it is there (normalised
// cross-correlation: 1 for the clip itself at any volume).
struct Match {
    double at = 0, score = 0;
};
Match find(const Wave& w, const AudioClip& clip) {
    // Above 1 kHz, where a click lives and the engine and the bass do not.
    const auto c = bandPass(clip.samples(), clip.sampleRate(), 1000, 8000);
    const auto rec = bandPass(w.samples, w.rate, 1000, 8000);
    double cc = 0;
    for (float x : c) cc += static_cast<double>(x) * x;
    Match m;
    for (std::size_t i = 0; i + c.size() <= rec.size(); i += 2) {
        double dot = 0, ee = 0;
        for (std::size_t k = 0; k < c.size(); ++k) {
            const double x = rec[i + k];
            dot += x * c[k];
            ee += x * x;
        }
        const double s = ee > 0 ? dot / std::sqrt(ee * cc) : 0;
        if (s > m.score) m = {static_cast<double>(i) / w.rate, s};
    }
    return m;
}

// The engine's firing rate: the median over short stretches, since it glides as the car speeds up.
double engineHz(const Wave& w, double from, double to) {
    std::vector<double> found;
    for (double t = from; t + 0.3 <= to; t += 0.15)
        if (const double f = fundamental(bandPass(w.slice(t, t + 0.3), w.rate, 25, 400), w.rate, 25, 300); f > 0)
            found.push_back(f);
    if (found.size() < 3) return 0;
    std::nth_element(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(found.size() / 2), found.end());
    return found[found.size() / 2];
}

TEST(SoundE2E, AMissionIsHeardWithTheBriefingClickAndAnEngineThatRisesWithTheGears) {
    ScratchDir dir;
    // Music low, effects off: the engine stands out over the music.
    const std::string P = profileWith(dir, 0.3f, 0.f);
    const Wave w = record(dir, {"--profile", P, "--autoplay", "mission:0", "--seed", "5", "--seconds", "14"});
    ASSERT_GT(w.seconds(), 12.0);
    EXPECT_GT(rms(w.samples), 0.005) << "silent";

    // The start button of the briefing clicks; the engine starts with the run it starts.
    const Match click = find(w, *art::clip("click"));
    EXPECT_GT(click.score, 0.8) << "no click";
    // The recording runs on the device's clock, the run on frame time, and a busy machine holds
    // the frames back: the engine is looked for from a second after the click on, not at a moment.
    double early = 0;
    for (double t = click.at + 1.0; early == 0 && t + 1.5 <= click.at + 6.0; t += 0.25) early = engineHz(w, t, t + 1.5);
    const double top = engineHz(w, w.seconds() - 2.5, w.seconds() - 0.5);
    EXPECT_GT(early, 0) << "no engine early in the run";
    EXPECT_GT(top, 2.0 * early) << "early " << early << " Hz, at top speed " << top << " Hz";
}

TEST(SoundE2E, MusicAndEffectsAtZeroAreSilence) {
    ScratchDir dir;
    const std::string P = profileWith(dir, 0.f, 0.f);
    const Wave w = record(dir, {"--profile", P, "--autoplay", "mission:0", "--seed", "5", "--seconds", "5"});
    ASSERT_GT(w.seconds(), 4.0);
    EXPECT_LT(peak(w.samples), 1e-4);
}

// The menu tune in the menu, or the run's tune on the pause panel of a free run (the engine is
// muted there); the recording's last 33 s hold 32.5 s of it, whatever a busy machine delayed.
Recording tune(const ScratchDir& dir, bool gameplay) {
    const std::string P = profileWith(dir, 1.f, 0.f);
    // The menu tune from 2 s of frame time on; the free run starts through the menu's panels and
    // its 2.5 s loading bar, and is paused from 8.5 s on.
    std::vector<std::string> args{"--profile", P, "--seconds", gameplay ? "44" : "35"};
    if (gameplay) {
        std::ofstream(dir / "pause.jsonl") << R"({"t":8.5,"click":"PasueBtnClick"})" "\n";
        args.insert(args.end(), {"--autoplay", "free", "--script", dir / "pause.jsonl"});
    }
    return startRecording(dir, args);
}

TEST(SoundE2E, MenuAndGameplayTunesDifferAndNeitherRepeatsWithinHalfAMinute) {
    ScratchDir menuDir, runDir;
    // Both at once: each takes as long as it sounds.
    const Recording a = tune(menuDir, false), b = tune(runDir, true);
    const Wave menu = finish(a), run = finish(b);
    const double hop = 0.02;
    std::vector<std::vector<std::vector<double>>> pictures;
    for (const Wave* w : {&menu, &run}) {
        // A frame never runs ahead of the device, so the last seconds of a recording are the last
        // seconds of frame time, however late the scene that plays them came.
        const double from = w->seconds() - 33.0;
        ASSERT_GE(from, 0.0);
        const auto s = w->slice(from, from + 32.5);
        EXPECT_GT(rms(s), 0.02) << "no music";
        const auto sp = bandSpectrogram(s, w->rate, hop);
        const RepeatScore r = strongestRepeat(sp, hop, 1.0, 30.0);
        EXPECT_LT(r.best, 0.93) << (w == &menu ? "menu" : "gameplay") << " tune repeats after " << r.atLag << " s";
        pictures.push_back(sp);
    }
    std::vector<std::vector<double>> both(pictures[0].begin(), pictures[0].begin() + 750);
    both.insert(both.end(), pictures[1].begin(), pictures[1].begin() + 750);
    EXPECT_LT(strongestRepeat(both, hop, 5.0, 25.0).best, 0.8) << "the two tunes sound alike";
    // Music alone does not pass for the click the mission test looks for.
    EXPECT_LT(find(menu, *art::clip("click")).score, 0.5);
}

}  // namespace
}  // namespace rb::test
