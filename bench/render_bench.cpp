// The gameplay scene of an endless run, driven by the bot, drawn offscreen at 1280x720 and
// 1920x1080: draw calls and triangles per frame, and the time of a frame's simulation and of its
// drawing side by side, so the cost of the picture reads as a ratio. Skips without a GL ES 3
// device (Mesa's surfaceless EGL serves on a machine without a display).
#include <algorithm>
#include <chrono>
#include <memory>

#include <benchmark/benchmark.h>

#include "drawn_game.h"
#include "app/autoplay.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/screen.h"

namespace {

using namespace rb;
using Clock = std::chrono::steady_clock;

struct DrawnRun : bench::DrawnGame {
    std::unique_ptr<app::Autoplay> bot;
    int width, height;

    DrawnRun(int w, int h, std::string& error) : width(w), height(h) {
        if (!open(w, h, error)) return;
        Engine& engine = platform->engine();
        bot = std::make_unique<app::Autoplay>(engine, data, *app::AutoplayPlan::parse("endless-oneway"),
                                              app::BotStyle::Careful);
        engine.addHook(FramePhase::PlatformEvents, [this] {
            Input::beginFrame();
            bot->drive();
        });
        engine.addHook(FramePhase::FrameEnd, [this] { bot->observe(); });
        engine.loadSceneNow(0);
        // Through the menu into the run, until the traffic is out and the car at speed.
        for (int i = 0; i < 900; ++i) engine.runFrame(1.f / 60.f);
    }
    // The bot goes before the platform whose engine it drives.
    ~DrawnRun() { bot.reset(); }
};

void drawnFrame(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::string error;
    DrawnRun run(w, h, error);
    if (!run.gl) {
        state.SkipWithError(("no GL ES 3 device: " + error).c_str());
        return;
    }
    Engine& engine = run.platform->engine();
    double sim = 0, draw = 0, calls = 0, tris = 0, gpu = 0;
    int maxCalls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.runFrame(1.f / 60.f);
        const auto t1 = Clock::now();
        run.renderer->render(engine, w, h);
        run.gl->finish();
        const auto t2 = Clock::now();
        sim += std::chrono::duration<double, std::milli>(t1 - t0).count();
        draw += std::chrono::duration<double, std::milli>(t2 - t1).count();
        const RenderStats s = run.renderer->stats();
        calls += s.drawCalls;
        tris += static_cast<double>(s.triangles);
        gpu += s.gpuMilliseconds;
        maxCalls = std::max(maxCalls, s.drawCalls);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_calls"] = calls / n;
    state.counters["max_draw_calls"] = maxCalls;
    state.counters["triangles"] = tris / n;
    state.counters["headless_ms"] = sim / n;
    state.counters["draw_ms"] = draw / n;
    state.counters["gpu_ms"] = gpu / n;  // 0 where the driver has no timer queries
    state.counters["frame_vs_headless"] = (sim + draw) / std::max(sim, 1e-9);
    state.counters["over_budget"] = maxCalls > 100 ? 1 : 0;  // the budget: 100 draws a frame
    state.SetLabel("scene " + engine.activeScene().name() + ", " + run.gl->renderer());
}
BENCHMARK(drawnFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
