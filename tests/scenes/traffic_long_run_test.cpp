// Ten minutes of a free ride on the real gameplay scene, weaving between the lanes, with the road,
// the traffic and the near misses checked in every frame: what only goes wrong after hundreds of
// road sections and placements.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/profile/splash.h"
#include "game/road/chunks_spawner.h"
#include "game/road/traffic_car.h"
#include "game/road/traffic_pooling.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

class TrafficLongRunTest : public test::GameFixture, public ::testing::WithParamInterface<Splash::Mode> {
protected:
    TrafficLongRunTest() {
        enablePhysics(configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(buildList(data_));
        engine().loadSceneNow(0);
        frames(1);
    }
    GameData data_;
};

// Half the length of a traffic car's body, by its kind.
float halfLength(const GameObject& car) {
    const std::string& n = car.name();
    return n == "Traffic_bus" ? 5.5f : n == "Traffic_truck" ? 4.5f : n == "Traffic_van" ? 2.6f : 2.2f;
}

TEST_P(TrafficLongRunTest, RoadTrafficAndNearMissesHoldUpThroughTenMinutes) {
    const Splash::Mode mode = GetParam();
    Random::seed(7);
    Splash::Instance().gametype = Splash::Gametype::freeMode;
    Splash::Instance().mode = mode;
    engine().loadSceneAsync(kGameplayScene);
    frames(2);
    const GameManager& gm = *GameManager::instance;
    const MyPlayer& player = *MyPlayer::Instance;
    const Kesh_TrafficPooling& pool = Kesh_TrafficPooling::Instance();
    const ChunksSpawner& road = ChunksSpawner::Instance();
    const std::vector<float>& lanes = data_.tuning.pools.lanes;
    const float length = data_.tuning.road.chunkLength;
    const float laneGap = lanes.at(1) - lanes.at(0);

    int targetLane = 2, nearMisses = 0, gaps = 0, strays = 0, wrongWay = 0, crashesCounted = 0;
    std::vector<std::pair<float, float>> spans;
    for (int f = 0; f < 10 * 60 * 60; ++f) {
        // A new lane every three seconds, as a player weaves through the traffic.
        if (f % 180 == 0) targetLane = Random::range(0, static_cast<int>(lanes.size()));
        const float bodyX = player.playerBody->transform().position().x;
        const float target = lanes[static_cast<std::size_t>(targetLane)];
        Input::beginFrame();
        Input::setKey(Key::Left, target < bodyX - 0.3f);
        Input::setKey(Key::Right, target > bodyX + 0.3f);
        frames(1);
        const float viewZ = pool.reference->transform().position().z;
        const float carZ = player.transform().position().z;

        // The sections on the road join up from just behind the view to past the fog.
        spans.clear();
        for (const auto& chunk : road.AllSpawnedChunks)
            if (chunk->activeInHierarchy()) spans.emplace_back(chunk->transform().position().z, length);
        for (const auto& start : road.startChunk)
            if (start->activeInHierarchy()) spans.emplace_back(start->transform().position().z, length);
        std::sort(spans.begin(), spans.end());
        float reached = viewZ - 10.f;
        for (const auto& [z, len] : spans)
            if (z <= reached) reached = std::max(reached, z + len);
        if (reached < viewZ + 950.f && gaps++ == 0)
            ADD_FAILURE() << "frame " << f << ": the road ends " << reached - viewZ << " ahead of the view";

        // A car nothing has knocked sits on a lane and heads the way of its side of the road (a
        // bump the car was not told of may turn it a little: nothing straightens two-way traffic).
        for (const auto& handle : pool._trafficCars) {
            const Kesh_TrafficCar& car = *handle;
            if (!car.gameObject().activeInHierarchy() || car.immobilized) continue;
            const glm::vec3 p = car.transform().position();
            float off = 1e9f;
            for (float x : lanes) off = std::min(off, std::fabs(p.x - x));
            if (off > 0.5f && strays++ == 0)
                ADD_FAILURE() << "frame " << f << ": " << car.gameObject().name() << " at x " << p.x;
            const float way = mode == Splash::Mode::TwoWay && p.x <= 0.f ? -1.f : 1.f;
            if ((car.transform().rotation() * glm::vec3(0.f, 0.f, 1.f)).z * way < 0.99f && wrongWay++ == 0)
                ADD_FAILURE() << "frame " << f << ": " << car.gameObject().name() << " at x " << p.x << " heads the wrong way";
        }

        // A near miss passes a car in the next lane, not one in the car's own lane (a crash). The
        // car passed holds its latch; by the end of the frame an oncoming one may be a few steps
        // past the body.
        if (gm.NearToMiss > nearMisses) {
            float nearest = 1e9f;
            for (const auto& handle : pool._trafficCars) {
                const GameObject& car = handle->gameObject();
                const glm::vec3 p = car.transform().position();
                if (car.activeInHierarchy() && handle->isoneTimeHit && std::fabs(p.z - carZ) < halfLength(car) + 10.f)
                    nearest = std::min(nearest, std::fabs(p.x - bodyX));
            }
            EXPECT_LT(nearest, laneGap * 1.2f) << "frame " << f;
            if (nearest < laneGap * 0.5f && crashesCounted++ == 0)
                ADD_FAILURE() << "frame " << f << ": a near miss on a car " << nearest << " to the side";
            nearMisses = gm.NearToMiss;
        }
    }
    Input::reset();
    EXPECT_GT(player.transform().position().z, 150 * length);  // hundreds of sections went by
    EXPECT_GT(nearMisses, 50);
    EXPECT_EQ(gaps + strays + wrongWay + crashesCounted, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, TrafficLongRunTest, ::testing::Values(Splash::Mode::OneWay, Splash::Mode::TwoWay),
                         [](const auto& info) { return info.param == Splash::Mode::OneWay ? "OneWay" : "TwoWay"; });

}  // namespace
}  // namespace rb::scenes
