#pragma once
// A real endless run, set up the way the roadblaze binary sets one up headless: the data files,
// a profile and the analytics log on disk, the ad network of the settings, the boot and menu
// scenes, and the autoplay bot choosing the run and driving it through the input layer.
// Benchmarks step it frame by frame. It keeps off the network: web requests fail at once.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/autoplay.h"
#include "game/profile/game_data.h"
#include "platform/platform.h"

namespace rb {
class AdNetwork;
class AnalyticsSink;
}

namespace rb::bench {

struct EndlessRunOptions {
    int trafficScale = 1;  // every traffic pool entry makes this many times its copies
    std::string plan = "endless-oneway";
    app::BotStyle bot = app::BotStyle::Careful;
    std::uint64_t seed = 1;
    float dt = 1.f / 60.f;
};

class EndlessRun {
public:
    explicit EndlessRun(const EndlessRunOptions& options = {});
    ~EndlessRun();
    EndlessRun(const EndlessRun&) = delete;
    EndlessRun& operator=(const EndlessRun&) = delete;

    // Frames until the bot drives the run (boot, menu, loading, briefing); false if it never did.
    bool boot(int maxFrames = 6000);
    void frame() { engine_->runFrame(dt_); }
    // The run is under way: started and neither lost nor won.
    bool driving() const;
    int trafficCars() const;
    long long frames() const;
    Prefs& prefs() { return platform_->prefs(); }
    std::string summary() const { return autoplay_->summary(frames()); }

    // Store transactions so far, where the store counts them (-1 for an engine whose store does
    // not: the benchmarks also build against older revisions).
    template <class P = Prefs>
    double commits() {
        const P& p = prefs();
        if constexpr (requires { p.commits(); })
            return static_cast<double>(p.commits());
        else
            return -1.0;
    }

private:
    std::filesystem::path dir_;
    float dt_;
    game::GameData data_;
    std::unique_ptr<AdNetwork> adNetwork_;
    std::unique_ptr<AnalyticsSink> analytics_;
    std::unique_ptr<Platform> platform_;
    Engine* engine_ = nullptr;
    std::optional<app::Autoplay> autoplay_;
};

}  // namespace rb::bench
