// A whole endless run headless, as `roadblaze --headless --autoplay endless-oneway` plays it: the
// boot (data files, profile, boot and menu scenes, loading, the run's start) and then ten minutes
// of driving. Reports game seconds per wall second with and without the boot (budget: 1500
// without), the boot's wall time, and what the ten minutes of driving did: store transactions
// written, and heap allocations (the start-up's web requests among them).
#include <benchmark/benchmark.h>

#include "endless_run.h"
#include "probes.h"

namespace {

using namespace rb;
using namespace rb::bench;

constexpr double kRunSeconds = 600.0;
constexpr float kDt = 1.f / 60.f;

void BM_WholeEndlessRun(benchmark::State& state) {
    const int frames = static_cast<int>(kRunSeconds / kDt + 0.5);
    double bootWall = 0, runWall = 0, bootGame = 0, commits = 0, allocations = 0;
    for (auto _ : state) {
        const std::uint64_t t0 = nowNanoseconds();
        EndlessRun run({.trafficScale = static_cast<int>(state.range(0)), .dt = kDt});
        if (!run.boot()) {
            state.SkipWithError("the bot never got the run under way");
            return;
        }
        const std::uint64_t t1 = nowNanoseconds();
        const long long bootFrames = run.frames();
        const double commits0 = run.commits();
        const std::uint64_t a0 = heapAllocations();
        for (int i = 0; i < frames; ++i) run.frame();
        const std::uint64_t t2 = nowNanoseconds();
        allocations += static_cast<double>(heapAllocations() - a0);
        commits += commits0 < 0 ? -1.0 : run.commits() - commits0;
        bootWall += static_cast<double>(t1 - t0) * 1e-9;
        runWall += static_cast<double>(t2 - t1) * 1e-9;
        bootGame += static_cast<double>(bootFrames) * kDt;
        state.SetIterationTime(static_cast<double>(t2 - t0) * 1e-9);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["boot_ms"] = bootWall / n * 1e3;
    state.counters["x_realtime"] = kRunSeconds * n / runWall;
    state.counters["x_with_boot"] = (kRunSeconds * n + bootGame) / (runWall + bootWall);
    state.counters["commits"] = commits / n;
    state.counters["allocs"] = allocations / n;
}
BENCHMARK(BM_WholeEndlessRun)->ArgName("scale")->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
