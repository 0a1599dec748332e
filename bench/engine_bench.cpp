// The engine's own cost per headless frame: components that do nothing, once they have started.
// A counting operator new checks that such a frame allocates nothing once warmed up.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/core/engine.h"

namespace {

std::atomic<std::size_t> gAllocations{0};

}  // namespace

// GCC sees malloc inside our operator new and free inside our operator delete and, once both are
// inlined into one caller, takes the pair for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

class Idle : public rb::Component {
public:
    void update() override {}
};

// Frames with `components` idle components spread over objects of `perObject` each.
void BM_IdleFrame(benchmark::State& state) {
    const int components = static_cast<int>(state.range(0));
    const int perObject = static_cast<int>(state.range(1));
    rb::Engine engine;
    for (int i = 0; i < components; i += perObject) {
        rb::GameObject& obj = engine.createObject("Obj" + std::to_string(i));
        for (int k = 0; k < perObject && i + k < components; ++k) obj.addComponent<Idle>();
    }
    // Start steps, the first fixed steps, queues reaching their size.
    for (int i = 0; i < 10; ++i) engine.runFrame(1.f / 60);

    const std::size_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) engine.runFrame(1.f / 60);
    const std::size_t allocated = gAllocations.load(std::memory_order_relaxed) - before;

    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    state.counters["ns/component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * components,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (allocated != 0) state.SkipWithError("a warmed-up frame allocated on the heap");
}
BENCHMARK(BM_IdleFrame)->Args({1000, 1})->Args({1000, 10})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// The same frame with a delayed call and a routine due in every frame: the paths a game keeps
// busy, which must not allocate either.
void BM_BusyFrame(benchmark::State& state) {
    class Busy : public rb::Component {
    public:
        Busy() { bind("ResetTheLongNamedCounterNow", &Busy::tick); }
        void tick() { ++ticks; }
        static rb::Routine loop() {
            for (;;) co_await rb::nextFrame();
        }
        void start() override {
            invokeRepeating("ResetTheLongNamedCounterNow", 0.f, 0.01f);
            startRoutine(loop());
        }
        int ticks = 0;
    };
    rb::Engine engine;
    for (int i = 0; i < 1000; ++i) engine.createObject("Obj").addComponent<Idle>();
    for (int i = 0; i < 20; ++i) engine.createObject("Busy").addComponent<Busy>();
    for (int i = 0; i < 10; ++i) engine.runFrame(1.f / 60);

    const std::size_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) engine.runFrame(1.f / 60);
    const std::size_t allocated = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(allocated) / static_cast<double>(state.iterations()));
    if (allocated != 0) state.SkipWithError("a warmed-up frame allocated on the heap");
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
