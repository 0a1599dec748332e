#pragma once
// Measuring instruments for the benchmarks, kept out of the game: they sit in the benchmark
// executables only and watch the code from outside, so the same benchmark builds against any
// revision of the engine and measures it unchanged.
//
// - Bullet's own step: the benchmark defines btDiscreteDynamicsWorld::stepSimulation itself, which
//   takes the place of the library's (ELF interposition), times the call and forwards it to the
//   real one.
// - Heap allocations: malloc, calloc, realloc and the aligned forms are replaced by counting ones
//   that forward to the C library's allocator; operator new, Bullet's block pool, SQLite and the
//   standard library all come through them.
#include <cstdint>

namespace rb::bench {

struct BulletSteps {
    std::uint64_t calls = 0;
    std::uint64_t nanoseconds = 0;
};
// Totals since the process began.
BulletSteps bulletSteps();

std::uint64_t heapAllocations();

// While on, every allocation prints a stack trace to stderr (at most `limit` of them): for finding
// what allocates in a frame. Resolve the addresses with addr2line -Cfe <benchmark>.
void traceAllocations(bool on, int limit = 20);

std::uint64_t nowNanoseconds();

}  // namespace rb::bench
