// Runs of the real gameplay scene, driven as a player drives: what only shows after many frames
// of traffic, hits and blinks, or in how the scene's parts meet.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/vorpex_ad_controller.h"
#include "game/audio/audio.h"
#include "game/game_fixture.h"
#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/road/chunks_spawner.h"
#include "game/road/pickup_obj.h"
#include "game/road/pickup_pooling.h"
#include "game/road/traffic_car.h"
#include "game/road/traffic_pooling.h"
#include "game/run/game_manager.h"
#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "game/run/tutorial_manager.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/pickups_collision.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particles.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/prefs.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/layers.h"
#include "scenes/scene_list.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

class GameplayRunTest : public test::GameFixture {
protected:
    GameplayRunTest() {
        enablePhysics(configureLayers);
        data_ = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
        engine().setBuildList(buildList(data_));
        engine().loadSceneNow(0);  // the boot object and the click player
        frames(1);
    }
    void startRun(Splash::Gametype type) {
        Splash::Instance().gametype = type;
        engine().loadSceneAsync(kGameplayScene);
        frames(2);
        gm_ = GameManager::instance.get();
        player_ = MyPlayer::Instance.get();
    }
    float carZ() const { return player_->transform().position().z; }
    float bodyX() const { return player_->playerBody->transform().position().x; }

    // Steers at the nearest traffic car ahead, as the reckless bot does, for that many seconds;
    // returns how many hits the car took.
    int driveRecklessly(double seconds) {
        int hits = 0;
        bool wasHit = false;
        const int n = static_cast<int>(seconds / kDt + 0.5);
        for (int i = 0; i < n; ++i) {
            Input::beginFrame();
            float target = bodyX(), nearest = std::numeric_limits<float>::max();
            for (const auto& car : Kesh_TrafficPooling::Instance()._trafficCars) {
                if (!car->gameObject().activeInHierarchy()) continue;
                const glm::vec3 p = car->transform().position();
                const float gap = p.z - carZ();
                if (gap > 2.f && gap < std::min(nearest, 400.f)) {
                    nearest = gap;
                    target = p.x;
                }
            }
            Input::setKey(Key::Left, target < bodyX() - 0.3f);
            Input::setKey(Key::Right, target > bodyX() + 0.3f);
            engine().runFrame(kDt);
            if (player_->isHitWithAI && !wasHit) ++hits;
            wasHit = player_->isHitWithAI;
        }
        Input::reset();
        return hits;
    }

    // The pool stops recycling and every traffic car leaves the road: the test places its own.
    void clearTraffic() {
        Kesh_TrafficPooling& pool = Kesh_TrafficPooling::Instance();
        pool.cancelInvoke("AnimateTraffic");
        pool.cancelInvoke("FirstGenrateTraffic");
        for (const auto& car : pool._trafficCars) car->gameObject().setActive(false);
    }
    // One traffic car of the pool, placed at (x, z) heading up the road as the pool would place it
    // (or down it, as oncoming traffic).
    Kesh_TrafficCar& placeTraffic(const std::string& kind, float x, float z, bool oncoming = false) {
        for (const auto& car : Kesh_TrafficPooling::Instance()._trafficCars) {
            if (car->gameObject().name() != "Traffic_" + kind || car->gameObject().activeSelf()) continue;
            Transform& t = car->transform();
            t.setPosition({x, t.position().y, z});
            t.setRotation(oncoming ? glm::angleAxis(glm::pi<float>(), glm::vec3(0.f, 1.f, 0.f))
                                   : glm::quat(1.f, 0.f, 0.f, 0.f));
            car->gameObject().setActive(true);
            car->OnReAligned();
            return *car;
        }
        throw std::runtime_error("no free traffic car of kind " + kind);
    }
    void setSpeed(float v) {
        player_->maxSpeed = v;
        player_->rigidbody->setVelocity({0.f, 0.f, v});
    }

    // The shown object at "Name" or at a path "Parent/.../Name"; the test fails without one.
    GameObject& shown(const std::string& path) {
        std::vector<std::string> parts;
        for (std::size_t at = 0;;) {
            const std::size_t slash = path.find('/', at);
            parts.push_back(path.substr(at, slash - at));
            if (slash == std::string::npos) break;
            at = slash + 1;
        }
        GameObject* found = nullptr;
        engine().forEachObject([&](GameObject& o) {
            if (found || !o.activeInHierarchy()) return;
            const Transform* t = &o.transform();
            for (auto it = parts.rbegin(); it != parts.rend(); ++it, t = t->parent())
                if (!t || t->gameObject().name() != *it) return;
            found = &o;
        });
        if (!found) throw std::runtime_error("nothing shown at " + path);
        return *found;
    }
    static glm::vec2 centreOf(const GameObject& o) { return uiFrameOf(o)->screenRect().center(); }
    // A finger down on that point for a frame, then up.
    void tap(glm::vec2 at) {
        Input::beginFrame();
        Input::touchDown(0, at);
        frames(1);
        Input::beginFrame();
        Input::touchUp(0, at);
        frames(1);
        Input::beginFrame();
    }
    void tap(const std::string& path) { tap(centreOf(shown(path))); }

    // The buttons shown on a panel that a finger cannot reach at their centre or near any edge.
    std::vector<std::string> unreachableButtons(const GameObject& panel) {
        std::vector<std::string> out;
        for (Button* b : panel.getComponentsInChildren<Button>()) {
            if (!b->isActiveAndEnabled()) continue;
            const Rect r = uiFrameOf(b->gameObject())->screenRect();
            const glm::vec2 c = r.center(), reach = r.size() * 0.4f;
            for (glm::vec2 at : {c, c + glm::vec2(reach.x, 0.f), c - glm::vec2(reach.x, 0.f), c + glm::vec2(0.f, reach.y),
                                 c - glm::vec2(0.f, reach.y)})
                if (EventSystem::current()->handlerAt(at) != b) {
                    const PointerHandler* h = EventSystem::current()->handlerAt(at);
                    out.push_back(b->gameObject().name() + " (taken by " + (h ? h->gameObject().name() : "nothing") + ")");
                    break;
                }
        }
        return out;
    }
    GameObject& tutorialStep(int i) {
        return *engine().find("TutorialManager")->getComponent<TutorialManager>()->NextObjectOn.at(static_cast<std::size_t>(i));
    }

    GameData data_;
    GameManager* gm_ = nullptr;
    MyPlayer* player_ = nullptr;
};

TEST_F(GameplayRunTest, AfterALongRecklessFreeRunNoRoadChunkLagsBehindTheCar) {
    // Each hit blinks the body off and on; the road must keep seeing the car through all of it.
    startRun(Splash::Gametype::freeMode);
    const int hits = driveRecklessly(300);
    EXPECT_GT(hits, 30);
    const float length = data_.tuning.road.chunkLength;
    for (const auto& chunk : ChunksSpawner::Instance().AllSpawnedChunks)
        EXPECT_GT(chunk->transform().position().z, carZ() - 2 * length) << "car at z " << carZ();
}

TEST_F(GameplayRunTest, ARearEndCrashIsNeverCountedAsANearMiss) {
    // Straight into the back of a car in the same lane, from the slowest speed that passes
    // traffic well up to the tilt thrust's 150; the crash comes first, so nothing is counted.
    struct Case {
        const char* kind;
        float speed;
    };
    const Case cases[] = {{"car", 100.f}, {"car", 125.f}, {"car", 150.f}, {"van", 110.f},
                          {"truck", 135.f}, {"bus", 150.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.speed));
        startRun(Splash::Gametype::freeMode);
        seconds(0.5);  // driving has started
        clearTraffic();
        placeTraffic(c.kind, bodyX(), carZ() + 60.f);
        setSpeed(c.speed);
        bool hit = false;
        for (int i = 0; i < 300 && !hit; ++i) {
            frames(1);
            hit = player_->isHitWithAI;
        }
        ASSERT_TRUE(hit);
        seconds(1);
        EXPECT_EQ(gm_->NearToMiss, 0);
    }
}

TEST_F(GameplayRunTest, NoCrashIsCountedAsANearMissHoweverFastTheCarsClose) {
    // Head-on into oncoming traffic the cars close by up to 4 a physics step, and from behind at
    // 150 on a car at its cruise by almost 2: the crash and the body's entry into the near-miss
    // volume can fall into the same step.
    struct Case {
        const char* kind;
        float speed;
        bool oncoming;
        float ahead;  // far enough for the car to reach its cruise first
    };
    const Case cases[] = {{"car", 150.f, false, 400.f}, {"bus", 150.f, false, 400.f}, {"car", 60.f, true, 200.f},
                          {"car", 100.f, true, 200.f},  {"car", 150.f, true, 200.f},  {"van", 125.f, true, 200.f},
                          {"truck", 150.f, true, 200.f}, {"bus", 90.f, true, 200.f}};
    for (const Case& c : cases) {
        for (float shift : {0.f, 0.7f, 1.4f, 2.1f, 2.8f, 3.5f}) {  // where in a step the two meet
            SCOPED_TRACE(std::string(c.kind) + " at " + std::to_string(c.speed) + (c.oncoming ? " oncoming" : "") +
                         ", shifted " + std::to_string(shift));
            Splash::Instance().mode = c.oncoming ? Splash::Mode::TwoWay : Splash::Mode::OneWay;
            startRun(Splash::Gametype::freeMode);
            seconds(0.5);  // driving has started
            clearTraffic();
            placeTraffic(c.kind, bodyX(), carZ() + c.ahead + shift, c.oncoming);
            setSpeed(c.speed);
            bool hit = false;
            for (int i = 0; i < 600 && !hit; ++i) {
                frames(1);
                hit = player_->isHitWithAI;
            }
            ASSERT_TRUE(hit);
            seconds(1);
            EXPECT_EQ(gm_->NearToMiss, 0);
        }
    }
}

// Under nitro an oncoming car driven into is knocked away: that pays as a hit, never as a near
// miss too, though the body can enter its near-miss volume in the step of the hit.
TEST_F(GameplayRunTest, NoOncomingCarKnockedAwayUnderNitroIsCountedAsANearMiss) {
    for (float shift : {0.f, 0.7f, 1.4f, 2.1f, 2.8f, 3.5f}) {  // where in a step the two meet
        SCOPED_TRACE("shifted " + std::to_string(shift));
        Splash::Instance().mode = Splash::Mode::TwoWay;
        startRun(Splash::Gametype::freeMode);
        seconds(0.5);
        clearTraffic();
        placeTraffic("car", bodyX(), carZ() + 200.f + shift, true);
        setSpeed(150.f);
        gm_->isBoosterActive = true;  // held for the whole approach
        for (int i = 0; i < 600 && gm_->hitAward == 0; ++i) frames(1);
        ASSERT_EQ(gm_->hitAward, 1);
        seconds(1);
        EXPECT_EQ(gm_->NearToMiss, 0);
    }
}

TEST_F(GameplayRunTest, EveryPickupThroughTheRunShowsItsBurstAndNothingElseReplaysIt) {
    startRun(Splash::Gametype::freeMode);
    seconds(0.5);
    clearTraffic();
    PickUpPooling& pool = *gm_->poolPickUps;
    pool.cancelInvoke("AnimateTraffic");  // the test lays the groups in the car's way itself
    const PickUpsCollision& contacts = *player_->gameObject().getComponent<PickUpsCollision>();
    for (const char* tag : {"Coin", "Booster"}) {
        const GameObject& fx = tag[0] == 'C' ? *contacts.coinParticle : *contacts.boosterParticle;
        int shown = 0;
        for (const auto& group : pool._trafficCars) {
            GameObject& g = group->gameObject();
            Transform& first = *g.transform().children().front();
            if (!first.gameObject().compareTag(tag)) continue;
            SCOPED_TRACE(std::string(tag) + " group " + std::to_string(shown));
            g.setActive(true);
            for (Transform* child : g.transform().children()) child->gameObject().setActive(true);
            g.transform().setPosition({bodyX(), g.transform().position().y, carZ() + 40.f});
            for (int i = 0; i < 120 && first.gameObject().activeSelf(); ++i) frames(1);
            ASSERT_FALSE(first.gameObject().activeSelf()) << "not collected";
            EXPECT_TRUE(fx.getComponent<Particles>()->isPlaying());
            g.setActive(false);
            seconds(2);
            // The hit blink shows the body again: that is no pickup.
            gm_->carbody->setActive(false);
            frames(1);
            gm_->carbody->setActive(true);
            EXPECT_FALSE(fx.getComponent<Particles>()->isPlaying());
            ++shown;
        }
        EXPECT_GE(shown, 2);
    }
}

TEST_F(GameplayRunTest, EveryCarReachesItsOwnTopSpeedAndNitroTakesItBeyond) {
    std::vector<float> reached;
    for (std::size_t i = 0; i < data_.catalogue.cars.size(); ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        const float top = static_cast<float>(data_.catalogue.cars[i].topSpeed);
        prefs().setInt("CurrentCar", static_cast<int>(i));
        startRun(Splash::Gametype::freeMode);
        clearTraffic();
        float fastest = 0.f;
        for (int f = 0; f < 15 * 60; ++f) {
            frames(1);
            fastest = std::max(fastest, player_->speed);
        }
        EXPECT_NEAR(fastest, top, 0.01f);
        EXPECT_NEAR(player_->speed, top, 0.01f);
        reached.push_back(fastest);

        // A nitro pickup's worth of gauge, then the nitro button of the driving controls.
        gm_->boosterNum = 1.f;
        gm_->boosterIncrement = 33.33f;
        gm_->AddBoosterValue();
        frames(1);
        tap("autoRaceControl/Controller Buttons/BoosterBtn");
        ASSERT_TRUE(gm_->isBoosterActive);
        float boosted = 0.f;
        while (gm_->isBoosterActive) {
            frames(1);
            boosted = std::max(boosted, player_->speed);
        }
        EXPECT_GT(boosted, top + 10.f);
        seconds(0.5);
        EXPECT_NEAR(player_->speed, top, 0.01f);  // back to the car's own top speed
    }
    // The dearer the car, the faster it goes.
    for (std::size_t i = 1; i < reached.size(); ++i) EXPECT_GT(reached[i], reached[i - 1] + 5.f);
}

// The run turns the steering wheel about its own vertical axis: that must be the column, so the
// rim turns in its plane, facing the driver, instead of swinging edge-on.
TEST_F(GameplayRunTest, TheCockpitsSteeringWheelTurnsInItsOwnPlaneFacingTheDriver) {
    startRun(Splash::Gametype::freeMode);
    clearTraffic();
    seconds(2.0);
    GameObject& wheel = *player_->SteeringMove;
    const auto* renderer = wheel.getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh);
    // The rim's face is across its thinnest extent.
    const glm::vec3 extent = renderer->mesh->boundsMax() - renderer->mesh->boundsMin();
    glm::vec3 thin(0.f);
    thin[extent.x < extent.y ? (extent.x < extent.z ? 0 : 2) : (extent.y < extent.z ? 1 : 2)] = 1.f;
    const auto face = [&] { return glm::normalize(wheel.transform().rotation() * thin); };
    const auto spoke = [&] {
        return glm::normalize(wheel.transform().rotation() * glm::cross(thin, glm::vec3(thin.y, thin.z, thin.x)));
    };
    const glm::vec3 forward = player_->transform().rotation() * glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 restFace = face(), restSpoke = spoke();
    EXPECT_GT(std::abs(glm::dot(restFace, forward)), 0.8f) << "the rim does not face along the car";

    Input::setKey(Key::Left, true);
    seconds(0.6);
    Input::setKey(Key::Left, false);
    EXPECT_LT(player_->direction, -0.5f);
    EXPECT_GT(glm::dot(face(), restFace), 0.9995f) << "the rim swung out of its plane";
    EXPECT_LT(glm::dot(spoke(), restSpoke), 0.7f) << "the rim did not turn";
}

// The first pause of a way to play opens its panel a second late: the press shows the loading
// cover at once, which goes when the panel comes; a later pause opens at once without it.
TEST_F(GameplayRunTest, TheFirstPauseCoversTheWaitForItsPanelWithTheLoadingPanel) {
    Splash::Instance().EndlessPause = false;
    startRun(Splash::Gametype::infinite);
    clearTraffic();
    seconds(3.0);
    tap("PasueBtnClick");
    EXPECT_TRUE(gm_->AdLoadingPanel->activeInHierarchy());
    EXPECT_FALSE(gm_->PausePanel->activeInHierarchy());
    seconds(1.1);
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    EXPECT_FALSE(gm_->AdLoadingPanel->activeInHierarchy());

    gm_->ResumeBtn();
    seconds(1.0);
    tap("PasueBtnClick");
    EXPECT_TRUE(gm_->PausePanel->activeInHierarchy());
    EXPECT_FALSE(gm_->AdLoadingPanel->activeInHierarchy());
}

// From the driver's seat the steering wheel stays below the view of the road: every point of it
// lies under the line from the eye to the road 10 m ahead.
TEST_F(GameplayRunTest, TheCockpitsSteeringWheelLeavesTheRoadAheadInView) {
    startRun(Splash::Gametype::freeMode);
    clearTraffic();
    seconds(3.5);
    gm_->ChangeCamera();
    gm_->ChangeCamera();
    ASSERT_EQ(gm_->cameraCounter, 0);
    seconds(1.0);
    const glm::vec3 eye = gm_->DashBoardCam->transform().position();
    const float road = player_->transform().position().y + kCarVisualDrop;  // where the tyres stand
    const float clear = (eye.y - road) / 10.f;
    GameObject& wheel = *player_->SteeringMove;
    ASSERT_TRUE(wheel.activeInHierarchy());
    const Mesh& mesh = *wheel.getComponent<MeshRenderer>()->mesh;
    float highest = -1.f;  // the steepest rise from the eye to a point of the wheel, ahead
    for (const MeshVertex& v : mesh.vertices()) {
        const glm::vec3 p = wheel.transform().transformPoint(v.position);
        ASSERT_GT(p.z, eye.z);
        highest = std::max(highest, (p.y - eye.y) / (p.z - eye.z));
    }
    EXPECT_LT(highest, -clear);
}

// Where the painted car's box lands in a camera's view at the narrowest window the game lays out
// for (4:3): the furthest of its corners from the middle across, the lowest and the highest, in
// the view's own units (-1 to 1 from edge to edge), and the nearest in front of the camera.
struct CarInView {
    float across = 0.f, lowest = 1.f, highest = -1.f, nearest = std::numeric_limits<float>::max();
};
CarInView carInView(const GameManager& gm, const Camera& cam) {
    const float tanHalf = std::tan(glm::radians(cam.fieldOfView * 0.5f));
    const float narrowest = 4.f / 3.f;
    GameObject* car = nullptr;
    for (const Handle<GameObject>& c : gm.Cars)
        if (c->activeInHierarchy()) car = c.get();
    if (!car) throw std::runtime_error("no car is shown");
    const Mesh& mesh = *car->getComponent<MeshRenderer>()->mesh;
    const Transform& view = cam.transform();
    CarInView in;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{(i & 1 ? mesh.boundsMax() : mesh.boundsMin()).x,
                               (i & 2 ? mesh.boundsMax() : mesh.boundsMin()).y,
                               (i & 4 ? mesh.boundsMax() : mesh.boundsMin()).z};
        const glm::vec3 p = view.inverseTransformPoint(car->transform().transformPoint(corner));
        in.nearest = std::min(in.nearest, p.z);
        if (p.z <= 0.f) continue;
        in.across = std::max(in.across, std::abs(p.x / p.z) / (tanHalf * narrowest));
        in.lowest = std::min(in.lowest, p.y / p.z / tanHalf);
        in.highest = std::max(in.highest, p.y / p.z / tanHalf);
    }
    return in;
}

// The chase camera's opening move shows the car all the way round, and the briefing before it,
// with the clock stopped, shows the car where the move begins. A run that opens on another
// camera has no move, and the chase camera shows the car from its first frame on when the
// camera button comes round to it.
TEST_F(GameplayRunTest, TheChaseCameraKeepsTheCarInViewThroughItsOpeningMoveAndWithout) {
    for (int saved : {0, 1}) {
        SCOPED_TRACE("saved camera " + std::to_string(saved));
        Prefs::current().setInt("cameraCounter", saved);
        startRun(Splash::Gametype::Mission);
        ASSERT_TRUE(gm_->levelDescription->activeInHierarchy());
        const Camera& cam = *gm_->PlayerCameras[0]->getComponent<Camera>();
        ASSERT_EQ(Camera::drawn(), &cam);
        const auto check = [&](const std::string& when) {
            SCOPED_TRACE(when);
            const CarInView in = carInView(*gm_, cam);
            EXPECT_GT(in.nearest, cam.nearClip);
            EXPECT_LT(in.across, 1.f);
            EXPECT_GT(in.lowest, -1.f);
            EXPECT_LT(in.highest, 1.f);
        };
        const auto everyFrame = [&](double seconds) {
            for (int i = 0; i < static_cast<int>(seconds / kDt) && !HasFailure(); ++i) {
                engine().runFrame(kDt);
                check("at " + std::to_string(Time::time()) + " s");
            }
        };
        check("in the briefing");
        const glm::quat briefing = cam.transform().rotation();
        gm_->LvlDesSkipCallback();
        if (saved == 0) {
            everyFrame(3.5);
            // It ends where the chase view looks from, turned well away from where it began.
            EXPECT_LT(std::abs(glm::dot(cam.transform().rotation(), briefing)), 0.5f);
        } else {
            seconds(1.0);
            ASSERT_NE(Camera::drawn(), &cam);
            for (int presses = 0; presses < 3 && Camera::drawn() != &cam; ++presses) tap("ChangeCamera");
            ASSERT_EQ(Camera::drawn(), &cam);
            everyFrame(1.0);
            EXPECT_LT(cam.transform().position().z, carZ() - 5.f);  // the chase view, from behind
        }
    }
}

// The zoom camera keeps the car in the middle of the view in every lane, from the edge of the
// road to the other, and high enough to stay clear of the speed readout at the bottom.
TEST_F(GameplayRunTest, TheZoomCameraKeepsTheCarInViewInEveryLane) {
    startRun(Splash::Gametype::freeMode);
    clearTraffic();
    seconds(3.5);  // past the chase camera's opening sweep
    gm_->ChangeCamera();
    ASSERT_EQ(gm_->cameraCounter, 2);
    const Camera& cam = *gm_->zoomCamera->getComponent<Camera>();
    const auto inView = [&](const char* where) {
        SCOPED_TRACE(where);
        const CarInView in = carInView(*gm_, cam);
        EXPECT_GT(in.nearest, cam.nearClip);
        EXPECT_LT(in.across, 0.6f);
        EXPECT_GT(in.lowest, -0.7f);
    };
    seconds(1.0);
    inView("at rest");
    for (Key side : {Key::Left, Key::Right}) {
        Input::setKey(side, true);
        seconds(2.5);
        Input::setKey(side, false);
        seconds(1.0);
        EXPECT_NEAR(std::abs(bodyX()), 9.f, 0.5f);
        inView(side == Key::Left ? "on the left edge" : "on the right edge");
    }
}

// Switched to from the chase view, the zoom camera shows the car from its first frame on, in the
// lane the car has gone to meanwhile, and does not swing past it and back.
TEST_F(GameplayRunTest, TheZoomCameraComesOnBehindTheCarInTheLaneItIsIn) {
    startRun(Splash::Gametype::freeMode);
    clearTraffic();
    seconds(3.5);
    Input::setKey(Key::Left, true);
    seconds(2.5);
    Input::setKey(Key::Left, false);
    seconds(1.0);
    ASSERT_NEAR(bodyX(), -9.f, 0.5f);
    gm_->ChangeCamera();
    ASSERT_EQ(gm_->cameraCounter, 2);
    const Camera& cam = *gm_->zoomCamera->getComponent<Camera>();
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const CarInView in = carInView(*gm_, cam);
        EXPECT_GT(in.nearest, cam.nearClip);
        EXPECT_LT(in.across, 0.6f);
        EXPECT_LT(cam.transform().position().z, carZ());
        frames(1);
    }
}

// The snow chapter goes on snowing in every view the camera button picks, and no other does.
TEST_F(GameplayRunTest, SnowFallsInEveryViewOfTheSnowChapterAndInNoOtherChapter) {
    for (int chapter : {3, 0}) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        data_.catalogue.chapterSelection.CurrentChapter = chapter;
        startRun(Splash::Gametype::infinite);
        for (int view = 0; view < 3; ++view) {
            SCOPED_TRACE("view " + std::to_string(gm_->cameraCounter));
            const Camera* shown = Camera::drawn();
            ASSERT_NE(shown, nullptr);
            bool snowing = false;
            for (const Transform* c : shown->transform().children())
                if (c->gameObject().name() == "Snowfall" && c->gameObject().activeInHierarchy()) {
                    snowing = true;
                    // Already falling all the way down, not only beginning to as the view comes on.
                    const Particles& flakes = *c->gameObject().getComponent<Particles>();
                    EXPECT_GE(flakes.elapsed(), flakes.lifetime);
                }
            EXPECT_EQ(snowing, chapter == 3);
            gm_->ChangeCamera();
            frames(1);
        }
    }
}

TEST_F(GameplayRunTest, OnlyAMissionWhoseClockRunsShowsATimer) {
    for (int mission : {0, 2}) {
        const auto& record = data_.catalogue.missions.MissionObjects.at(static_cast<std::size_t>(mission));
        SCOPED_TRACE("mission " + std::to_string(mission));
        data_.catalogue.missionSelection.CurrentMission = mission;
        startRun(Splash::Gametype::Mission);
        EXPECT_EQ(gm_->timerImage->activeInHierarchy(), record.istimeActive);
        gm_->LvlDesSkipCallback();
        seconds(3);
        EXPECT_EQ(gm_->timerImage->activeInHierarchy(), record.istimeActive);
        if (record.istimeActive) {
            EXPECT_EQ(gm_->LevelTimerTxt->text, std::to_string(static_cast<int>(record.time) - 3));
        }
    }
}

TEST_F(GameplayRunTest, ACarThatFailsMidBlinkStaysHiddenAndStillUnderTheFailPanel) {
    startRun(Splash::Gametype::infinite);
    seconds(0.5);
    clearTraffic();
    gm_->playerhealthcount = 0;  // the revive already used: the next counted hit ends the run
    placeTraffic("car", bodyX(), carZ() + 40.f);
    setSpeed(90.f);
    while (!gm_->isGameOver) frames(1);
    ASSERT_TRUE(gm_->lvlFailPanel->activeInHierarchy());
    const float endedAt = carZ();
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_FALSE(gm_->Player->activeInHierarchy()) << "frame " << i;
    }
    EXPECT_NEAR(carZ(), endedAt, 0.5f);
}

TEST_F(GameplayRunTest, DrivingControlsMakeNoClickWhileTheOtherButtonsDo) {
    struct Scheme {
        const char* panel;
        std::vector<std::string> controls;
    };
    const Scheme schemes[] = {
        {"autoRaceControl", {"LeftClick", "RightClick", "BreakPress", "BoosterBtn"}},
        {"ManualControl", {"LeftClick", "RightClick", "BreakPress", "SpeedCar", "BoosterBtn"}},
        {"tiltContrlBtn", {"BreakPress", "SpeedCar", "BoosterBtn"}},
    };
    auto clicks = [] { return KorrinPkg::Audio::Instance->clip->playCount(); };
    for (int scheme = 0; scheme < 3; ++scheme) {
        const Scheme& sc = schemes[scheme];
        SCOPED_TRACE(sc.panel);
        prefs().setInt("ControlSelection", scheme);
        startRun(Splash::Gametype::freeMode);
        seconds(0.5);
        gm_->boosterNum = 1.f;  // a charged gauge, so that the nitro button takes presses
        gm_->boosterIncrement = 33.33f;
        gm_->AddBoosterValue();
        frames(1);
        const int before = clicks();
        for (const std::string& control : sc.controls) {
            tap(std::string(sc.panel) + "/Controller Buttons/" + control);
            EXPECT_EQ(clicks(), before) << control;
        }
        EXPECT_TRUE(gm_->isBoosterActive);  // the presses did land
        tap("AllgamePlayBtns/PasueBtnClick");
        EXPECT_EQ(clicks(), before + 1);
        seconds(1.5);  // the first pause of a launch waits a moment before its panel
        tap("PausePanel/ResumeBtn");
        EXPECT_EQ(clicks(), before + 2);
    }
}

TEST_F(GameplayRunTest, OnAFreshProfileEveryButtonOfBothResultPanelsTakesPresses) {
    using Strings = std::vector<std::string>;
    // Each result with a first tutorial hint still up, as a new player who skipped it has it.
    auto missionWithHintUp = [&] {
        prefs().setInt("Tutorial", 0);
        startRun(Splash::Gametype::Mission);
        gm_->LvlDesSkipCallback();
        seconds(1);
        EXPECT_TRUE(tutorialStep(0).activeSelf());
    };
    missionWithHintUp();
    gm_->LevelCompleteCallBack();
    seconds(2.5);
    GameObject& complete = *gm_->lvlCompletePanel;
    ASSERT_TRUE(complete.activeInHierarchy());
    EXPECT_EQ(unreachableButtons(complete), Strings{});
    // The doubling video's reward, as the ad controller hands it over: the notice covers the
    // table, and its own button must take presses.
    VorpexAdController::Instance->Option = 1;
    VorpexAdController::Instance->DelayRewarded();
    frames(1);
    ASSERT_TRUE(GameRewardStats::instance->reward_panel->activeInHierarchy());
    EXPECT_EQ(unreachableButtons(*GameRewardStats::instance->reward_panel), Strings{});

    missionWithHintUp();
    gm_->ConfirmFailed();
    frames(2);
    GameObject& fail = *gm_->lvlFailPanel;
    ASSERT_TRUE(fail.activeInHierarchy());
    EXPECT_EQ(unreachableButtons(fail), Strings{});
    LevelFailScript::instance->AfterReward();  // the skip video's confirmation over the panel
    frames(1);
    ASSERT_TRUE(LevelFailScript::instance->reward_panel->activeInHierarchy());
    EXPECT_EQ(unreachableButtons(*LevelFailScript::instance->reward_panel), Strings{});
}

// A pad's first press on a result panel lands on its way on: NEXT after a mission, though the
// doubling video lies nearer the middle, OK on the notice of the doubled coins over it, and
// RETRY after a failed one, endless runs too.
TEST_F(GameplayRunTest, APadsFirstPressOnAResultPanelLandsOnItsWayOn) {
    const auto firstPress = [&] {
        Input::beginFrame();
        Input::setPadButton(PadButton::A, true);
        frames(1);
        Input::beginFrame();
        Input::setPadButton(PadButton::A, false);
        frames(1);
        Input::beginFrame();
        const GameObject* sel = EventSystem::currentSelected();
        return sel ? sel->name() : std::string("nothing");
    };
    const auto driveAMission = [&] {
        startRun(Splash::Gametype::Mission);
        gm_->LvlDesSkipCallback();
        seconds(1);
    };
    driveAMission();
    gm_->LevelCompleteCallBack();
    seconds(2.5);
    ASSERT_TRUE(gm_->lvlCompletePanel->activeInHierarchy());
    EXPECT_EQ(firstPress(), "NextBtnClick");
    EXPECT_TRUE(gm_->lvlCompletePanel->activeInHierarchy());
    EventSystem::current()->setSelected(GameRewardStats::instance->DoubleRewardBtn.get());  // pressed
    VorpexAdController::Instance->Option = 1;  // and its video has paid
    VorpexAdController::Instance->DelayRewarded();
    frames(1);
    ASSERT_TRUE(GameRewardStats::instance->reward_panel->activeInHierarchy());
    EXPECT_EQ(firstPress(), "RewardGotIt");
    firstPress();  // OK closes the notice; the next first press is NEXT's again
    EXPECT_FALSE(GameRewardStats::instance->reward_panel->activeInHierarchy());
    EXPECT_EQ(firstPress(), "NextBtnClick");

    driveAMission();
    gm_->ConfirmFailed();
    frames(2);
    ASSERT_TRUE(gm_->lvlFailPanel->activeInHierarchy());
    EXPECT_EQ(firstPress(), "ReStartCallBack");

    // An endless run's fail panel has no skip, and its two buttons lie either side of the middle.
    startRun(Splash::Gametype::infinite);
    gm_->LvlDesSkipCallback();
    seconds(1);
    gm_->ConfirmFailed();
    frames(2);
    ASSERT_TRUE(gm_->lvlFailPanel->activeInHierarchy());
    EXPECT_EQ(firstPress(), "ReStartCallBack");
}

TEST_F(GameplayRunTest, TheScorePlateHoldsTheDistanceOnlyWhereTheRunShowsIt) {
    // A challenge counts its distance among its targets: the plate keeps the score alone, with
    // its top where the plate of any other run has it.
    struct Case {
        Splash::Gametype type;
        bool meter;
    };
    std::optional<Rect> full;
    for (const Case& c : {Case{Splash::Gametype::Mission, true}, Case{Splash::Gametype::Challenge, false},
                          Case{Splash::Gametype::infinite, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        startRun(c.type);
        gm_->LvlDesSkipCallback();
        seconds(1.5);
        ASSERT_EQ(gm_->Distance_Meter->activeSelf(), c.meter);
        const GameObject& plate = gm_->Scoretxt->transform().parent()->gameObject();
        const Rect r = uiFrameOf(plate)->screenRect();
        if (!full) full = r;
        EXPECT_FLOAT_EQ(r.y + r.height, full->y + full->height);
        if (c.meter)
            EXPECT_FLOAT_EQ(r.height, full->height);
        else
            EXPECT_LT(r.height, full->height * 0.6f);
    }
}

// The first hint names the steering buttons, which the tilt scheme does not have: under tilt it
// says to tilt, also when the scheme is changed on the pause panel while the hint is up. The
// others speak to a mouse, a finger and the keys alike: none tells a desktop player to tap.
TEST_F(GameplayRunTest, TheHintsSpeakOfTheSchemesOwnControls) {
    const auto hint = [&](int i = 0) {
        return tutorialStep(i).transform().find("Hint")->gameObject().getComponent<Text>()->text;
    };
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE("scheme " + std::to_string(scheme));
        prefs().setInt("Tutorial", 0);
        GameStats::ControlSelection(scheme);
        startRun(Splash::Gametype::infinite);
        ASSERT_TRUE(tutorialStep(0).activeSelf());
        EXPECT_EQ(hint().find("Tilt") != std::string::npos, scheme == 2) << hint();
        EXPECT_EQ(hint().find("<") != std::string::npos, scheme != 2) << hint();
        for (int i = 1; i < 4; ++i)
            for (const char* gesture : {"Tap", "tap", "Tilt", "tilt", "Swipe", "swipe"})
                EXPECT_EQ(hint(i).find(gesture), std::string::npos) << hint(i);
    }
    GameStats::ControlSelection(0);  // as the pause panel's AUTO does
    frames(1);
    EXPECT_NE(hint().find("<"), std::string::npos) << hint();
}

TEST_F(GameplayRunTest, ATutorialHintMovesOnOnceItsLessonIsDoneAndGoesWhenTheRunEnds) {
    startRun(Splash::Gametype::infinite);  // a fresh profile: the tutorial opens
    seconds(0.5);
    clearTraffic();
    auto hold = [&](Key k) {
        Input::setKey(k, true);
        seconds(0.5);
        Input::setKey(k, false);
        frames(2);
    };
    struct Lesson {
        const char* what;
        std::function<void()> act;
    };
    const Lesson lessons[] = {
        {"steer", [&] { hold(Key::Left); }},
        {"brake", [&] { hold(Key::Down); }},
        {"nitro",
         [&] {
             gm_->boosterNum = 1.f;
             gm_->boosterIncrement = 33.33f;
             gm_->AddBoosterValue();
             frames(1);
             tap("autoRaceControl/Controller Buttons/BoosterBtn");
         }},
        {"camera", [&] { tap("AllgamePlayBtns/ChangeCamera"); }},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(lessons[i].what);
        ASSERT_TRUE(tutorialStep(i).activeSelf());
        seconds(3);  // a hint waits a while for its lesson
        ASSERT_TRUE(tutorialStep(i).activeSelf());
        lessons[i].act();
        for (int k = 0; k < 4; ++k) EXPECT_EQ(tutorialStep(k).activeSelf(), k == i + 1) << "screen " << k;
    }
    EXPECT_EQ(prefs().getInt("Tutorial", 0), 1);

    // Left alone, each hint gives way to the next after a while of driving, and the one up when
    // the run ends goes with it.
    prefs().setInt("Tutorial", 0);
    startRun(Splash::Gametype::infinite);
    seconds(0.5);
    ASSERT_TRUE(tutorialStep(0).activeSelf());
    seconds(8);
    EXPECT_FALSE(tutorialStep(0).activeSelf());
    ASSERT_TRUE(tutorialStep(1).activeSelf());
    gm_->ConfirmFailed();
    frames(1);
    EXPECT_FALSE(tutorialStep(1).activeSelf());
}

// Left alone, the nitro hint waits for a nitro to press: it times out only after the NOS could
// have fired for as long as any hint stays, not while the gauge is still empty.
TEST_F(GameplayRunTest, TheNitroHintWaitsForANitroToPress) {
    startRun(Splash::Gametype::infinite);  // a fresh profile: the tutorial opens
    seconds(0.5);
    clearTraffic();
    PickUpPooling& pool = *gm_->poolPickUps;  // no pickup on the road
    pool.cancelInvoke("AnimateTraffic");
    for (const auto& group : pool._trafficCars) group->gameObject().setActive(false);
    seconds(16.5);  // the lane and brake hints time out
    ASSERT_TRUE(tutorialStep(2).activeSelf());
    for (int i = 0; i < 12 * 60; ++i) {
        ASSERT_FALSE(gm_->canFireNitro()) << "a pickup was collected; the fixture must keep the gauge empty";
        frames(1);
    }
    EXPECT_TRUE(tutorialStep(2).activeSelf()) << "timed out with nothing to press";

    gm_->boosterNum = 1.f;  // a pickup, as the car's contacts add it
    gm_->boosterIncrement = 33.33f;
    gm_->AddBoosterValue();
    frames(1);
    ASSERT_TRUE(gm_->canFireNitro());
    seconds(7);
    EXPECT_TRUE(tutorialStep(2).activeSelf());
    seconds(1.5);
    EXPECT_FALSE(tutorialStep(2).activeSelf());
    EXPECT_TRUE(tutorialStep(3).activeSelf());
}

}  // namespace
}  // namespace rb::scenes
