// One headless frame of a run under way (the gameplay scene with the full traffic and pickup
// pools, the car at speed, the road leapfrogging, cameras and run controller) next to the bare
// physics step of the same bodies.
#include <memory>

#include <benchmark/benchmark.h>

#include "game/profile/game_data.h"
#include "game/profile/splash.h"
#include "game/road/traffic_pooling.h"
#include "game/statics.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/platform.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace {

using namespace rb;

// A free run: nothing ends it, so every measured frame is a frame of driving among traffic.
struct Run {
    game::GameData data =
        game::GameData::load(RB_SOURCE_DATA_DIR, std::string(RB_SOURCE_DATA_DIR) + "/settings.json");
    Platform platform{PlatformOptions{.physics = scenes::configureLayers}};
    Engine* engine = &platform.engine();
    PhysicsWorld* physics = platform.physics();

    Run() {
        Log::clearSinks();
        game::resetGameStatics();
        engine->setBuildList(scenes::buildList(data));
        engine->loadSceneNow(0);
        engine->runFrame(1.f / 60.f);
        game::Splash::Instance().gametype = game::Splash::Gametype::freeMode;
        engine->loadSceneAsync(scenes::kGameplayScene);
        for (int i = 0; i < 600; ++i) engine->runFrame(1.f / 60.f);  // traffic placed, car at speed
    }
};

void BM_GameplayFrame(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.engine->runFrame(1.f / 60.f);
    // A 1/60 s frame runs 0.83 physics steps of 0.02 s on average.
    state.counters["traffic"] = static_cast<double>(game::Kesh_TrafficPooling::Instance()._trafficCars.size());
    state.counters["bodies"] = run.physics->rigidbodyCount();
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

void BM_GameplayPhysicsStepOnly(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.physics->step(0.02f);
    state.counters["bodies"] = run.physics->rigidbodyCount();
}
BENCHMARK(BM_GameplayPhysicsStepOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
