#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/road/chunks_spawner.h"
#include "game/road/traffic_pooling.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/physics/physics_world.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

// The real scenes on the real data, with physics: the wiring a level editor would check.
class GameplaySceneTest : public test::GameFixture {
protected:
    GameplaySceneTest() {
        enablePhysics(configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(buildList(data_));
        engine().loadSceneNow(0);  // the boot object the run reads
        frames(1);
    }
    void startRun(Splash::Gametype type) {
        Splash::Instance().gametype = type;
        engine().loadSceneAsync(kGameplayScene);
        frames(2);
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& l : log_->lines())
            if (l.level == LogLevel::Error && l.text != "SkipIntro...........") out.push_back(l.text);
        return out;
    }

    GameData data_;
};

TEST_F(GameplaySceneTest, EveryGameTypeRunsWithoutAMissingReference) {
    for (Splash::Gametype type : {Splash::Gametype::Mission, Splash::Gametype::Challenge, Splash::Gametype::infinite,
                                  Splash::Gametype::freeMode}) {
        log_.sink().clear();
        startRun(type);
        GameManager& gm = *GameManager::instance;
        if (gm.levelDescription->activeInHierarchy()) gm.LvlDesSkipCallback();
        seconds(10);
        // Nobody steers, so the car meets the traffic: hits, hearts and all must run clean too.
        EXPECT_EQ(errors(), std::vector<std::string>{}) << static_cast<int>(type);
        EXPECT_GT(gm.distance, 0.3f) << static_cast<int>(type);
        EXPECT_GT(static_cast<int>(Kesh_TrafficPooling::Instance()._trafficCars.size()), 8) << static_cast<int>(type);
    }
}

TEST_F(GameplaySceneTest, TheRoadKeepsLeapfroggingAheadOfTheCar) {
    startRun(Splash::Gametype::freeMode);  // nothing ends a free run, whatever the car runs into
    ChunksSpawner& spawner = ChunksSpawner::Instance();
    ASSERT_EQ(static_cast<int>(spawner.AllSpawnedChunks.size()), data_.tuning.road.chunksCreated);
    seconds(40);
    const float carZ = MyPlayer::Instance->transform().position().z;
    const float length = data_.tuning.road.chunkLength;
    EXPECT_GT(carZ, 1500.f);
    // Six sections in a row cover the road from just behind the car to well ahead of it.
    float lo = 1e9f, hi = -1e9f;
    for (auto& c : spawner.AllSpawnedChunks) {
        if (!c->activeInHierarchy()) continue;
        lo = std::min(lo, c->transform().position().z);
        hi = std::max(hi, c->transform().position().z + length);
    }
    EXPECT_LT(lo, carZ);
    EXPECT_GT(hi, carZ + 3 * length);
}

TEST_F(GameplaySceneTest, BriefingStopsTheClockUntilItsButtonIsPressed) {
    startRun(Splash::Gametype::Mission);
    GameManager& gm = *GameManager::instance;
    ASSERT_TRUE(gm.levelDescription->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.f);
    const double before = Time::timePrecise();
    seconds(2);
    EXPECT_DOUBLE_EQ(Time::timePrecise(), before);
    gm.LvlDesSkipCallback();
    EXPECT_EQ(Time::timeScale(), 1.f);
    seconds(1);
    EXPECT_GT(MyPlayer::Instance->speed, 10.f);
}

}  // namespace
}  // namespace rb::scenes

namespace rb::scenes {
namespace {

TEST_F(GameplaySceneTest, RestartedMissionRunsAlternateTheTrafficDirection) {
    Splash::RandomEnv = 0;
    std::vector<Splash::Mode> modes;
    startRun(Splash::Gametype::Mission);
    modes.push_back(Splash::Instance().mode);
    for (int run = 0; run < 2; ++run) {
        GameManager& gm = *GameManager::instance;
        if (gm.levelDescription->activeInHierarchy()) gm.LvlDesSkipCallback();
        seconds(1);
        gm.ReStartCallBack();  // the restart button of the pause and result panels
        seconds(2);
        ASSERT_EQ(engine().activeScene().name(), kGameplayScene);
        modes.push_back(Splash::Instance().mode);
    }
    EXPECT_EQ(modes, (std::vector<Splash::Mode>{Splash::Mode::TwoWay, Splash::Mode::OneWay, Splash::Mode::TwoWay}));
    EXPECT_EQ(Splash::RandomEnv, 3);
}

}  // namespace
}  // namespace rb::scenes
