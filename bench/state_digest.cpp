// A fingerprint of the simulation, frame by frame: every rigidbody's world pose and velocities, bit
// for bit, folded into one hash per run. Two builds that print the same lines simulated the same
// runs exactly, not merely to the same summary. bench/same_runs.sh compares it across revisions.
//
//   state_digest [--seconds S] [--seeds "1 2 3"] [--scale N] [--trace] PLAN... (default: a few)
//
// One line per plan, bot and seed: "<plan> <bot> <seed> <frames> <hash>"; with --trace also one
// line per frame ("<frame> <hash so far>"), to find the first frame in which two builds part.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "endless_run.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace rb;

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        add(&v, sizeof v);
    }
};

void fold(Fnv& f) {
    Engine::current().forEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        const Rigidbody* rb = o.getComponent<Rigidbody>();
        if (!rb) return;
        f.value(o.transform().position());
        f.value(o.transform().rotation());
        f.value(rb->velocity());
        f.value(rb->angularVelocity());
    });
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 300;
    int scale = 1;
    bool trace = false;
    std::vector<std::uint64_t> seeds{1, 2, 3};
    std::vector<std::string> plans;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) {
            seconds = std::stod(argv[++i]);
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--scale" && i + 1 < argc) {
            scale = std::stoi(argv[++i]);
        } else if (a == "--seeds" && i + 1 < argc) {
            seeds.clear();
            std::istringstream in(argv[++i]);
            for (std::uint64_t s; in >> s;) seeds.push_back(s);
        } else {
            plans.push_back(a);
        }
    }
    if (plans.empty()) plans = {"endless-oneway", "endless-twoway", "free", "challenge:0", "mission:0"};
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (const std::string& plan : plans)
        for (app::BotStyle bot : {app::BotStyle::Careful, app::BotStyle::Reckless})
            for (std::uint64_t seed : seeds) {
                bench::EndlessRun run({.trafficScale = scale, .plan = plan, .bot = bot, .seed = seed});
                Fnv f;
                for (int i = 0; i < frames; ++i) {
                    run.frame();
                    fold(f);
                    if (trace) std::printf("%d %016llx\n", i + 1, static_cast<unsigned long long>(f.h));
                }
                std::printf("%s %s %llu %d %016llx\n", plan.c_str(), bot == app::BotStyle::Careful ? "careful" : "reckless",
                            static_cast<unsigned long long>(seed), frames, static_cast<unsigned long long>(f.h));
                std::fflush(stdout);
            }
    return 0;
}
