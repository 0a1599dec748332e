// The frame of a real endless run against Bullet's own step in that same frame.
//
// The autoplay bot (careful) drives an endless one-way run with the traffic of data/tuning.json
// (13 cars), and a free run with 13, 26, 52 and 104 cars (each pool count multiplied): the same
// road, traffic and components, but no hearts, so that denser traffic does not end the run. After
// a warm-up of 150 s the benchmark runs ten minutes of game time frame by frame and reports, per
// frame:
//   frame_us      the whole engine frame (input, bot, components, physics, store commit)
//   bullet_us     the time spent inside btDiscreteDynamicsWorld::stepSimulation in those frames
//   ratio         frame_us / bullet_us: what the engine costs on top of Bullet (budget 1.3)
//   allocs/frame  heap allocations of any kind in the measured frames (budget 0)
//   commits       store transactions written in the measured frames
//   steps/frame   Bullet steps per frame (0.02 s steps in 1/60 s frames: 0.83)
//   driving       fraction of measured frames in which the run was under way (should be 1)
// The benchmark's own "Time" column is frame_us.
#include <benchmark/benchmark.h>

#include <cstdlib>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "endless_run.h"
#include "platform/store/prefs.h"
#include "probes.h"

namespace {

using namespace rb;
using namespace rb::bench;

// Two and a half minutes: every pool placed, buffers at their size, and the remote ad switch done
// with its web requests (a first try at boot and two retries a minute apart when they fail).
constexpr int kWarmFrames = 150 * 60;
// Ten minutes of game time; RB_BENCH_FRAMES=N measures N frames instead (under callgrind, say).
const int kMeasuredFrames = [] {
    const char* n = std::getenv("RB_BENCH_FRAMES");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 600 * 60;
}();

void BM_RunFrame(benchmark::State& state, const char* plan) {
    EndlessRun run({.trafficScale = static_cast<int>(state.range(0)), .plan = plan});
    if (!run.boot()) {
        state.SkipWithError("the bot never got the run under way");
        return;
    }
    for (int i = 0; i < kWarmFrames; ++i) run.frame();

    // RB_TRACE_ALLOCS=N prints the stacks of the first N allocations in the measured frames.
    const char* trace = std::getenv("RB_TRACE_ALLOCS");
    const BulletSteps bullet0 = bulletSteps();
    const double commits0 = run.commits();
    std::uint64_t frameNs = 0, allocations = 0, drivingFrames = 0;
    if (trace) traceAllocations(true, std::atoi(trace));
    // Under valgrind --tool=callgrind --collect-atstart=no only the measured frames are counted.
    CALLGRIND_TOGGLE_COLLECT;
    for (auto _ : state) {
        const std::uint64_t a0 = heapAllocations();
        const std::uint64_t t0 = nowNanoseconds();
        run.frame();
        const std::uint64_t t1 = nowNanoseconds();
        allocations += heapAllocations() - a0;
        frameNs += t1 - t0;
        state.SetIterationTime(static_cast<double>(t1 - t0) * 1e-9);
        drivingFrames += run.driving() ? 1 : 0;
    }
    CALLGRIND_TOGGLE_COLLECT;
    traceAllocations(false);
    const BulletSteps bullet1 = bulletSteps();

    const double frames = static_cast<double>(state.iterations());
    const double bulletNs = static_cast<double>(bullet1.nanoseconds - bullet0.nanoseconds);
    state.counters["cars"] = run.trafficCars();
    state.counters["frame_us"] = static_cast<double>(frameNs) / frames * 1e-3;
    state.counters["bullet_us"] = bulletNs / frames * 1e-3;
    state.counters["ratio"] = bulletNs > 0 ? static_cast<double>(frameNs) / bulletNs : 0.0;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / frames;
    state.counters["commits"] = commits0 < 0 ? -1.0 : run.commits() - commits0;
    state.counters["steps/frame"] = static_cast<double>(bullet1.calls - bullet0.calls) / frames;
    state.counters["driving"] = static_cast<double>(drivingFrames) / frames;
    if (bullet1.calls == bullet0.calls) state.SkipWithError("Bullet's step was not timed (interposition failed)");
    if (drivingFrames != static_cast<std::uint64_t>(state.iterations()))
        state.SkipWithError("the run ended while it was measured");
}
BENCHMARK_CAPTURE(BM_RunFrame, endless, "endless-oneway")
    ->ArgName("scale")
    ->Arg(1)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RunFrame, free, "free")
    ->ArgName("scale")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
