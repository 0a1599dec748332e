// One headless frame of a run under way: the gameplay scene with the car at speed, the road
// leapfrogging, the cameras following and the run controller counting.
#include <benchmark/benchmark.h>

#include "game/profile/game_data.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace {

using namespace rb;

void BM_GameplayFrame(benchmark::State& state) {
    Log::clearSinks();
    auto prefs = Prefs::open(":memory:");
    Prefs::setCurrent(prefs.get());
    FakeDevice device;
    Device::setCurrent(&device);
    auto data = game::GameData::load(RB_SOURCE_DATA_DIR, std::string(RB_SOURCE_DATA_DIR) + "/settings.json");
    {
        PhysicsWorld physics;
        scenes::configureLayers(physics);
        Engine engine;
        engine.setPhysics(&physics);
        engine.setBuildList(scenes::buildList(data));
        engine.loadSceneNow(0);
        engine.runFrame(1.f / 60.f);
        // An endless run: nothing ends it, so every measured frame is a frame of driving.
        game::Splash::Instance().gametype = game::Splash::Gametype::infinite;
        engine.loadSceneAsync(scenes::kGameplayScene);
        for (int i = 0; i < 3; ++i) engine.runFrame(1.f / 60.f);
        for (int i = 0; i < 300; ++i) engine.runFrame(1.f / 60.f);  // up to speed, road streaming
        for (auto _ : state) engine.runFrame(1.f / 60.f);
    }
    game::Splash::_instance.reset();
    Device::setCurrent(nullptr);
    Prefs::setCurrent(nullptr);
}
BENCHMARK(BM_GameplayFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
