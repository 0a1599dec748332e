// Profile store costs: a frame that commits many writes, a frame with one write, cached reads and
// opening a profile (header check, check connection, cache load).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/prefs.h"

namespace {
namespace fs = std::filesystem;

class TempProfile {
public:
    explicit TempProfile(const char* name)
        : dir_(fs::temp_directory_path() / ("rb_store_bench_" + std::to_string(getpid()) + "_" + name)) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~TempProfile() { fs::remove_all(dir_); }
    std::string path() const { return (dir_ / "profile.sqlite3").string(); }

private:
    fs::path dir_;
};

std::vector<std::string> makeKeys(int n) {
    std::vector<std::string> keys;
    keys.reserve(n);
    for (int i = 0; i < n; ++i) keys.push_back("UnlockCar" + std::to_string(i));
    return keys;
}

// 10,000 distinct keys written, then the frame's single commit: keys the profile already holds
// (range 0), or new keys into an empty profile (range 1).
void BM_CommitFrame10kWrites(benchmark::State& state) {
    TempProfile tmp("commit10k");
    const bool fresh = state.range(0) != 0;
    const auto keys = makeKeys(10000);
    auto prefs = rb::Prefs::open(tmp.path());
    if (!fresh) {
        for (const auto& key : keys) prefs->setInt(key, 0);
        prefs->commitFrame();
    }
    int round = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            prefs.reset();
            fs::remove(tmp.path());
            prefs = rb::Prefs::open(tmp.path());
            state.ResumeTiming();
        }
        ++round;
        for (std::size_t i = 0; i < keys.size(); ++i) prefs->setInt(keys[i], round + static_cast<int>(i));
        prefs->commitFrame();
        if (prefs->pendingWrites() != 0) {
            state.SkipWithError("commit failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys.size()));
    state.SetLabel(fresh ? "new keys" : "existing keys");
}
BENCHMARK(BM_CommitFrame10kWrites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The common frame: one coin balance update.
void BM_CommitFrameOneWrite(benchmark::State& state) {
    TempProfile tmp("commit1");
    auto prefs = rb::Prefs::open(tmp.path());
    int coins = 0;
    for (auto _ : state) {
        prefs->setInt("CoinCount", ++coins);
        prefs->commitFrame();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CommitFrameOneWrite)->Unit(benchmark::kMicrosecond);

// Reads over a 10,000-key cache: present keys of the asked kind, and missing keys.
void BM_CachedReads(benchmark::State& state) {
    TempProfile tmp("reads");
    auto prefs = rb::Prefs::open(tmp.path());
    const auto keys = makeKeys(10000);
    for (std::size_t i = 0; i < keys.size(); ++i) prefs->setInt(keys[i], static_cast<int>(i));
    prefs->commitFrame();
    const bool hit = state.range(0) != 0;
    const auto missing = makeKeys(20000);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& key = hit ? keys[i % keys.size()] : missing[10000 + i % 10000];
        benchmark::DoNotOptimize(prefs->getInt(key, -1));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(hit ? "hit" : "miss");
}
BENCHMARK(BM_CachedReads)->Arg(1)->Arg(0);

// Opening a profile of `range(0)` keys, as at every launch.
void BM_OpenProfile(benchmark::State& state) {
    TempProfile tmp("open");
    const auto keys = makeKeys(static_cast<int>(state.range(0)));
    {
        auto prefs = rb::Prefs::open(tmp.path());
        for (std::size_t i = 0; i < keys.size(); ++i) prefs->setInt(keys[i], static_cast<int>(i));
    }
    for (auto _ : state) {
        auto prefs = rb::Prefs::open(tmp.path());
        if (prefs->getInt(keys.back(), -1) != static_cast<int>(keys.size()) - 1) {
            state.SkipWithError("profile did not load");
            break;
        }
    }
}
BENCHMARK(BM_OpenProfile)->Arg(40)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
