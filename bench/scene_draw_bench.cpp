// What drawing costs in each of the game's screens, not just the run: the menu, the garage, a
// mission of each environment, an endless run and the pause panel over it, each reached the way
// a player reaches it (the autoplay bot's menu walk, or a script's clicks), then drawn offscreen
// at 1280x720 frame after frame. Per frame: the drawing's wall time up to the GPU's finish (mean
// and median, as other work on the machine shows up as outliers) and the draw calls. Runs
// wherever Mesa's EGL does, under Xvfb too; skips without a GL ES 3 device.
#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "drawn_game.h"
#include "app/autoplay.h"
#include "app/script_player.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/screen.h"

namespace {

using namespace rb;
using Clock = std::chrono::steady_clock;

struct Screen {
    const char* name;
    const char* plan;    // autoplay plan, or null for none
    const char* script;  // script lines, or null
    double settle;       // seconds of frame time before measuring
};

// Missions 1 to 3 are opened in the profile so that every environment can be reached.
const Screen kScreens[] = {
    {"menu", nullptr, nullptr, 4.0},
    {"garage", nullptr, R"({"t":3,"click":"GarageBtn"})", 6.0},
    {"mission0-highway", "mission:0", nullptr, 16.0},
    {"mission1-forest", "mission:1", nullptr, 16.0},
    {"mission2-desert", "mission:2", nullptr, 16.0},
    {"mission3-snow", "mission:3", nullptr, 16.0},
    {"endless", "endless-oneway", nullptr, 34.0},
    {"pause", "endless-oneway", R"({"t":10,"click":"PasueBtnClick"})", 13.0},
};

struct DrawnScreen : bench::DrawnGame {
    std::optional<app::Autoplay> bot;
    std::optional<app::ScriptPlayer> script;
    std::string error;
    int width, height;

    DrawnScreen(const Screen& s, int w, int h) : width(w), height(h) {
        if (!open(w, h, error)) return;
        platform->prefs().setInt("ChallengeLevelLock", 3);
        Engine& engine = platform->engine();
        if (s.plan) bot.emplace(engine, data, *app::AutoplayPlan::parse(s.plan), app::BotStyle::Careful);
        if (s.script) script.emplace(app::ScriptPlayer::parse(std::string(s.script) + "\n", s.name));
        engine.addHook(FramePhase::PlatformEvents, [this] {
            Input::beginFrame();
            if (script) {
                if (const app::ScriptStatus st = script->apply(Time::unscaledTimePrecise()); st.error) error = *st.error;
            }
            if (bot) bot->drive();
        });
        engine.addHook(FramePhase::FrameEnd, [this] {
            if (bot) bot->observe();
        });
        engine.loadSceneNow(0);
        // Simulated up to the moment, the last second drawn too, so the screen's GPU state is up.
        const int frames = static_cast<int>(s.settle * 60.0);
        for (int i = 0; i < frames && error.empty(); ++i) {
            engine.runFrame(1.f / 60.f);
            if (i >= frames - 60) renderer->render(engine, w, h);
        }
        if (bot && bot->failure()) error = *bot->failure();
    }
    // The bot goes before the platform whose engine it drives.
    ~DrawnScreen() { bot.reset(); }
};

void drawnScreen(benchmark::State& state) {
    const Screen& s = kScreens[state.range(0)];
    const int w = 1280, h = 720;
    DrawnScreen run(s, w, h);
    if (!run.gl) {
        state.SkipWithError(("no GL ES 3 device: " + run.error).c_str());
        return;
    }
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    Engine& engine = run.platform->engine();
    double draw = 0, calls = 0;
    std::vector<double> times;
    times.reserve(state.max_iterations);
    for (auto _ : state) {
        engine.runFrame(1.f / 60.f);
        const auto t0 = Clock::now();
        run.renderer->render(engine, w, h);
        run.gl->finish();
        const auto t1 = Clock::now();
        const double ms = std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += ms;
        times.push_back(ms);
        calls += run.renderer->stats().drawCalls;
    }
    const double n = static_cast<double>(state.iterations());
    std::sort(times.begin(), times.end());
    state.counters["draw_ms"] = draw / n;
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["draw_calls"] = calls / n;
    state.SetLabel(std::string(s.name) + " (scene " + engine.activeScene().name() + ", " + run.gl->renderer() + ")");
}
BENCHMARK(drawnScreen)->DenseRange(0, static_cast<int>(std::size(kScreens)) - 1)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace
