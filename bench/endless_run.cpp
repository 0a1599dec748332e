/*
 * Assembles a complete headless game over a temporary profile directory and lets the bot play it
 * through two frame hooks, one opening each frame and one closing it. Construction loads the first
 * scene, boot() steps frames until driving() holds, and after that the caller steps at its own
 * pace. The game's statics and the ad network are shared by the whole process and the directory is
 * named by process id, so only one instance may live at a time.
 */
#include "endless_run.h"

#include <unistd.h>

#include <stdexcept>

#include "game/ads/vorpex_ad_controller.h"
#include "game/run/game_manager.h"
#include "game/road/traffic_pooling.h"
#include "game/statics.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/services/analytics.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::bench {

EndlessRun::EndlessRun(const EndlessRunOptions& o) : dt_(o.dt) {
    auto plan = app::AutoplayPlan::parse(o.plan);
    if (!plan) throw std::invalid_argument("not an autoplay plan: " + o.plan);
    data_ = game::GameData::load(RB_SOURCE_DATA_DIR, std::string(RB_SOURCE_DATA_DIR) + "/settings.json");
    for (game::TrafficTemplate& t : data_.tuning.pools.traffic) t.count *= o.trafficScale;

    // A fresh profile on disk, as a first launch of the game has: commits cost what they cost.
    dir_ = std::filesystem::temp_directory_path() / ("roadblaze-bench-" + std::to_string(::getpid()));
    // A second instance in the same process gets the same path, so leftovers go first.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);

    Log::clearSinks();
    adNetwork_ = game::makeAdNetwork(data_.settings);
    // Only a raw pointer is handed over; adNetwork_ keeps ownership, so the destructor must clear
    // it.
    game::VorpexAdController::setNetwork(adNetwork_.get());
    game::resetGameStatics();
    analytics_ = std::make_unique<AnalyticsSink>(
        AnalyticsConfig{.file = (dir_ / data_.settings.analyticsFile).string(), .endpoint = {}});
    const auto& dev = data_.settings.device;
    PlatformOptions po;
    po.prefs = Prefs::open((dir_ / "profile.sqlite3").string());
    po.device = std::make_unique<SystemDevice>(DeviceConfig{dev.name, dev.memoryMB, data_.settings.packageId});
    po.analytics = analytics_.get();
    po.seed = o.seed;
    po.headless = true;
    po.physics = [](PhysicsWorld& world) { scenes::configureLayers(world); };
    platform_ = std::make_unique<Platform>(std::move(po));
    engine_ = &platform_->engine();
    autoplay_.emplace(*engine_, data_, *plan, o.bot);
    engine_->setBuildList(scenes::buildList(data_));
    engine_->addHook(FramePhase::PlatformEvents, [this] {
        Input::beginFrame();
        autoplay_->drive();
    });
    engine_->addHook(FramePhase::FrameEnd, [this] { autoplay_->observe(); });
    engine_->loadSceneNow(0);
}

EndlessRun::~EndlessRun() {
    // Users go before what they use: the bot was built on the engine, and the platform was given
    // the analytics pointer.
    autoplay_.reset();
    platform_.reset();
    analytics_.reset();
    game::resetGameStatics();
    game::VorpexAdController::setNetwork(nullptr);
    std::error_code ec;
    // The error_code form keeps a failed delete from throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

bool EndlessRun::boot(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (driving()) return true;
        frame();
    }
    // The loop tests before each frame, so the last frame's outcome is still unchecked here.
    return driving();
}

bool EndlessRun::driving() const {
    const game::GameManager* gm = game::GameManager::instance.get();
    return gm && gm->isGamePlayStart && !gm->isGameOver && !gm->isGameComplete;
}

int EndlessRun::trafficCars() const {
    if (!game::GameManager::instance) return 0;
    return static_cast<int>(game::Kesh_TrafficPooling::Instance()._trafficCars.size());
}

long long EndlessRun::frames() const { return Time::frameCount(); }

}  // namespace rb::bench
