#pragma once
// The run scene of RunFixture with live traffic: a physics world with the game's layer pairs,
// two lane markers, a view object the pool measures from, traffic car templates built as the
// scene builder builds them, and the player's near-miss body (trigger, tag "body") and car model
// (solid, tag "Player") as static boxes that a test moves or lets follow a traffic car.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "game/road/ai_hit_effect.h"
#include "game/road/side_cut_score_script.h"
#include "game/road/traffic_car.h"
#include "game/road/traffic_cars.h"
#include "game/road/traffic_pooling.h"
#include "game/run/run_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/light.h"
#include "platform/ui/text.h"

namespace rb::game::test {

inline constexpr int kLayerPlayer = 8;
inline constexpr int kLayerTrafficCar = 9;
inline constexpr int kLayerTrafficCarVolume = 10;
inline constexpr int kLayerPlayerModel = 13;

// Where a cruising car's speed settles: the pull toward 60 balanced by the body's drag of 1.
inline constexpr float kCruise = 52.5f;

// Body box of a traffic car: 2 wide, 1 high, 4 long, its centre half a unit up.
inline const glm::vec3 kBodySize{2.f, 1.f, 4.f};
inline const glm::vec3 kBodyCenter{0.f, 0.5f, 0.f};
// The hit volume reaches 1.5 beyond the body box at either end.
inline const glm::vec3 kHitSize{2.2f, 1.5f, 7.f};

struct CarOptions {
    bool hitTrigger = true;       // the hit volume on the AIHitEffect object
    bool setBodyCollider = true;  // else the car takes the first box among its parts
    // As the game's cars have it: the body box's size values fall short of the car by this much
    // at either end and its object's scale stretches it back, so the near-miss volume copied
    // from those values is shorter than the car.
    float volumeInset = 0.f;
};

// A traffic car as the scene builder makes it:
//   TrafficCar        Rigidbody, Kesh_TrafficCar
//     AIcollider      the body box (first child: "TriggerVolume" goes under it), or with
//                     a volume inset its stretched child "Box" carries it
//     HitEffect       AIHitEffect, Animator, the hit volume (trigger)
//       AnimObj       the model, with a light and an unlit spare light
//         Wheel0, Wheel1
inline Template carTemplate(CarOptions opt = {}) {
    return [opt](Scene& s, Transform* parent) -> GameObject& {
        GameObject& root = s.createObject("TrafficCar", parent);
        root.transform().setLocalPosition({0.f, 0.5f, 0.f});
        root.addComponent<Rigidbody>().setUseGravity(false);

        GameObject& collider = s.createObject("AIcollider", &root.transform());
        collider.transform().setLocalPosition({0.f, 0.f, 0.25f});
        // The stretched box sits below the first child, which the near-miss volume goes under.
        GameObject& boxObj = opt.volumeInset > 0.f ? s.createObject("Box", &collider.transform()) : collider;
        const float shortZ = kBodySize.z - 2.f * opt.volumeInset;
        boxObj.transform().setLocalScale({1.f, 1.f, kBodySize.z / shortZ});
        auto& body = boxObj.addComponent<BoxCollider>(glm::vec3(kBodySize.x, kBodySize.y, shortZ), kBodyCenter);

        GameObject& fx = s.createObject("HitEffect", &root.transform());
        fx.addComponent<AIHitEffect>();
        fx.addComponent<Animator>();
        if (opt.hitTrigger) fx.addComponent<BoxCollider>(kHitSize).setIsTrigger(true);

        GameObject& model = s.createObject("AnimObj", &fx.transform());
        model.addComponent<Light>().type = LightType::Point;
        GameObject& spare = s.createObject("SpareLight", &model.transform());
        spare.addComponent<Light>();
        spare.setActive(false);
        GameObject& w0 = s.createObject("Wheel0", &model.transform());
        GameObject& w1 = s.createObject("Wheel1", &model.transform());

        auto& car = root.addComponent<Kesh_TrafficCar>();
        car.AnimObj = model;
        car.AIcollider = collider;
        car.wheelModels = {&w0, &w1};
        if (opt.setBodyCollider) car.bodyCollider = body;
        return root;
    };
}

// Keeps its object at an offset from a traffic car, in the car's own frame, so a static box can
// ride alongside a moving car. Contacts are found where the bodies stand as the step begins, so
// the car's pose before the step is the one to follow.
class Follow : public Component {
public:
    Handle<Kesh_TrafficCar> car;
    glm::vec3 offset{0.f};
    void fixedUpdate() override {
        if (!car || !car->gameObject().activeInHierarchy()) return;
        const Rigidbody& r = *car->rigid;
        transform().setPosition(r.position() + r.rotation() * offset);
    }
};

class TrafficScene : public RunFixture {
protected:
    TrafficScene() {
        world_.defineLayer(kLayerPlayer, "Player");
        world_.defineLayer(kLayerTrafficCar, "TrafficCar");
        world_.defineLayer(kLayerTrafficCarVolume, "TrafficCarVolume");
        world_.defineLayer(kLayerPlayerModel, "PlayerModel");
        const int used[] = {0, kLayerPlayer, kLayerTrafficCar, kLayerTrafficCarVolume, kLayerPlayerModel};
        for (int a : used)
            for (int b : used) world_.setLayerCollision(a, b, false);
        // The body sees the near-miss volumes only; the model hits cars and their hit volumes.
        world_.setLayerCollision(kLayerPlayer, kLayerTrafficCarVolume, true);
        world_.setLayerCollision(kLayerPlayerModel, kLayerTrafficCar, true);
        world_.setLayerCollision(kLayerTrafficCar, kLayerTrafficCar, true);

        Random::seed(12345);
        Kesh_TrafficPooling::lastRandomNumber = 0;
        GameManager::sideWayscore = 100;
        prefs().setInt("cameraCounter", 0);  // the chase camera leaves the pool's reference alone
        rewire = [this](GameManager& g) { wire(g); };
    }

    // Starts an endless run (unless told otherwise); the pool creates its cars, all off.
    void begin(Gametype type = Gametype::infinite, Splash::Mode mode = Splash::Mode::OneWay) {
        startRun(type);
        splash->mode = mode;  // after the run controller's own choice for missions and challenges
        frames(1);
        if (type == Gametype::Mission || type == Gametype::Challenge) closeBriefing();
        // Past the pool's first fill, which finds every car at the view and leaves it off.
        seconds(0.3);
        log_.sink().clear();  // the run start's own lines
    }
    void expectNoErrors() {
        for (const auto& line : log_->lines())
            if (line.level == LogLevel::Error) ADD_FAILURE() << "logged: " << line.text;
        log_.sink().clear();
    }

    Kesh_TrafficCar& tcar(int i) { return *traffic->_trafficCars.at(static_cast<std::size_t>(i)); }
    AIHitEffect& effect(int i) { return *tcar(i).gameObject().getComponentInChildren<AIHitEffect>(true); }
    Animator& animator(int i) { return *effect(i).currentAnim; }
    glm::vec3 pos(int i) { return tcar(i).transform().position(); }
    bool isOn(int i) { return tcar(i).gameObject().activeSelf(); }

    // Puts a car on the road at p facing +z, as a placement does.
    void place(int i, glm::vec3 p, float yawDegrees = 0.f) {
        GameObject& o = tcar(i).gameObject();
        o.setActive(true);
        o.transform().setPosition(p);
        o.transform().setRotation(Transform::euler({0.f, yawDegrees, 0.f}));
        o.sendMessage("OnReAligned");
    }
    // The next lane draw picks lane `lane` (0 or 1) and it differs from the last placement.
    void nextLaneIs(int lane) {
        Kesh_TrafficPooling::lastRandomNumber = 1 - lane;
        traffic->lastNum = 1 - lane;
    }
    // The player's boxes ride with car i at `offset` from it.
    void ride(int i, glm::vec3 offset) {
        if (!follow) follow = &car->gameObject().addComponent<Follow>();
        follow->car = &tcar(i);
        follow->offset = offset;
    }
    int oneShotsOf(const std::shared_ptr<AudioClip>& clip) const {
        int n = 0;
        for (const auto& r : sounds->audioSource->oneShots()) n += r.clip == clip;
        return n;
    }

    PhysicsWorld& world_ = enablePhysics();
    // Set before begin().
    CarOptions options;
    int carCount = 2;
    float laneX[2] = {-2.5f, 2.5f};

    GameObject* view = nullptr;       // the pool's reference
    BoxCollider* bodyBox = nullptr;   // the player's near-miss body: tag "body", a trigger
    BoxCollider* modelBox = nullptr;  // the player's car model: tag "Player", solid
    SideCutScoreScript* scoreText = nullptr;
    Follow* follow = nullptr;
    std::shared_ptr<AudioClip> inClip = AudioClip::silence("InClip", 0.5f);
    std::shared_ptr<AudioClip> passClip = AudioClip::silence("PassCarSound", 0.5f);
    std::shared_ptr<AudioClip> crashClip = AudioClip::silence("crashSound", 0.5f);

private:
    void wire(GameManager& g) {
        Scene& s = g.gameObject().scene();
        g.trafficCarsLayer = static_cast<int>(LayerMask::of(kLayerTrafficCar).value);
        sounds->InClip = inClip;
        sounds->PassCarSound = passClip;
        sounds->crashSound = crashClip;

        traffic->setEnabled(true);  // the run tests keep it off
        view = &s.createObject("View");
        traffic->reference = view;
        traffic->lines.clear();
        for (float x : laneX) {
            GameObject& lane = s.createObject("Lane");
            lane.transform().setPosition({x, 0.f, 0.f});
            traffic->lines.emplace_back(lane);
        }
        traffic->trafficCars = {{carTemplate(options), carCount}};

        // The player's car stands far off the road until a test brings it in.
        car->gameObject().transform().setPosition({100.f, 0.f, 0.f});
        GameObject& body = *car->playerBody;
        body.setTag("body");
        body.setLayer(kLayerPlayer);
        body.transform().setLocalPosition({0.f, 0.5f, 0.f});
        bodyBox = &body.addComponent<BoxCollider>(glm::vec3(4.f, 4.f, 4.f));
        bodyBox->setIsTrigger(true);
        GameObject& model = *car->BodyCar;
        model.setTag("Player");
        model.setLayer(kLayerPlayerModel);
        modelBox = &model.addComponent<BoxCollider>(glm::vec3(1.6f, 1.f, 1.f));

        auto& popup = g.sideWaytextObj->addComponent<SideCutScoreScript>();
        popup.sideWayScoreTxt = &g.sideWaytextObj->addComponent<Text>();
        scoreText = &popup;
    }
};

}  // namespace rb::game::test
