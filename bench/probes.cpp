/*
 * Counts heap allocations and times Bullet's steps by standing in for the library functions and
 * forwarding to the real ones. The allocation functions at the end report to counted(), which can
 * also print a stack, while the step wrapper adds to two running totals. Nothing resets the
 * totals, so a caller reads them before and after a stretch and subtracts.
 */
#include "probes.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

// The C library's own allocator, under the names it exports for replacements to call.
extern "C" {
// Calling malloc here instead would land in the replacement below and recurse without end.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace rb::bench {
namespace {

std::atomic<std::uint64_t> gAllocations{0};
std::atomic<bool> gTracing{false};
std::atomic<int> gTraceLeft{0};
// Taking a trace may itself allocate and re-enter counted(); the flag, one per thread, stops that
// recursion without silencing other threads.
thread_local bool tInTrace = false;

// Plain integers, unlike the atomics above: stepping and reading must not overlap across threads.
std::uint64_t gBulletCalls = 0;
std::uint64_t gBulletNanoseconds = 0;

void counted() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!gTracing.load(std::memory_order_relaxed) || tInTrace) return;
    // fetch_sub returns the old value: with a limit of 2, calls see 2 and 1 and print, then 0 and
    // return.
    if (gTraceLeft.fetch_sub(1, std::memory_order_relaxed) <= 0) return;
    tInTrace = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    static const char kHeader[] = "--- heap allocation in a measured frame:\n";
    // A raw write needs no stdio buffer, which could allocate; the -1 drops the terminating NUL.
    [[maybe_unused]] const ssize_t w = write(2, kHeader, sizeof kHeader - 1);
    backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}

using StepFn = int (*)(void*, float, int, float);

StepFn realStep() {
    static const StepFn fn = [] {
        // RTLD_NEXT searches the objects loaded after this one, so it skips our own definition of
        // the same symbol. The member function is called as a plain one with the object as first
        // argument.
        auto f = reinterpret_cast<StepFn>(dlsym(RTLD_NEXT, "_ZN23btDiscreteDynamicsWorld14stepSimulationEfif"));
        if (!f) {
            std::fprintf(stderr, "probes: Bullet's stepSimulation not found: %s\n", dlerror());
            std::abort();
        }
        return f;
    }();
    return fn;
}

}  // namespace

std::uint64_t nowNanoseconds() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

BulletSteps bulletSteps() { return {gBulletCalls, gBulletNanoseconds}; }

std::uint64_t heapAllocations() { return gAllocations.load(std::memory_order_relaxed); }

void traceAllocations(bool on, int limit) {
    if (on) {
        // backtrace() loads its unwinder on first use, which allocates: do that before tracing.
        void* warm[2];
        backtrace(warm, 2);
        // The limit is set before the flag goes up, so no thread traces against an old one.
        gTraceLeft.store(limit);
    }
    gTracing.store(on);
}

}  // namespace rb::bench

// Bullet's step, timed. The assembler name is the library's symbol, so both our direct calls and
// the library's own virtual table reach this one.
extern "C" int rbTimedBulletStep(void* world, float timeStep, int maxSubSteps, float fixedTimeStep) __asm__(
    "_ZN23btDiscreteDynamicsWorld14stepSimulationEfif");
extern "C" int rbTimedBulletStep(void* world, float timeStep, int maxSubSteps, float fixedTimeStep) {
    const std::uint64_t t0 = rb::bench::nowNanoseconds();
    const int steps = rb::bench::realStep()(world, timeStep, maxSubSteps, fixedTimeStep);
    rb::bench::gBulletNanoseconds += rb::bench::nowNanoseconds() - t0;
    // Counts calls, whatever number of substeps Bullet returns.
    ++rb::bench::gBulletCalls;
    return steps;
}

// Counting allocator: the whole malloc family, so that nothing allocates behind the count's back.
extern "C" {
void* malloc(std::size_t n) {
    rb::bench::counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
    rb::bench::counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
    // A size of zero asks for no new memory, so it is not counted; any other resize counts once,
    // even if the block stays in place.
    if (n != 0) rb::bench::counted();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) {
    rb::bench::counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    rb::bench::counted();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    // The mask test admits powers of two only: 16 & 15 is 0, but 24 & 23 is 16. Errors are
    // returned, and *out is left untouched.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    rb::bench::counted();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
