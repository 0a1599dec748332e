#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include <glm/gtc/constants.hpp>

#include "art/art.h"
#include "game/audio/sounds_manager.h"
#include "game/profile/game_stats.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/pickups_collision.h"
#include "game/vehicle/steering_wheel_rotate.h"
#include "platform/core/transform.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/gameplay/one_shot_effect.h"
#include "scenes/layers.h"
#include "scenes/scene_kit.h"

namespace rb::scenes {

using namespace rb::game;

namespace {

constexpr float kVisualDrop = kCarVisualDrop;

void exhaust(Particles& fx, glm::vec4 colour, float size) {
    fx.color = colour;
    fx.direction = {0.f, 0.05f, -1.f};
    fx.speed = 7.f;
    fx.spread = 0.12f;
    fx.lifetime = 0.22f;
    fx.size = size;
    fx.endSize = size * 0.25f;
    fx.rate = 90.f;
}

void burst(Particles& fx, glm::vec4 colour) {
    fx.loop = false;
    fx.duration = 0.12f;
    fx.rate = 160.f;
    fx.color = colour;
    fx.direction = {0.f, 1.f, 0.f};
    fx.spread = 1.f;
    fx.speed = 4.f;
    fx.lifetime = 0.5f;
    fx.size = 0.35f;
    fx.endSize = 0.05f;
}

// The chase camera's opening move: from ahead of the car round its right side to the chase point,
// facing the car all the way. The camera turns after its anchor with a lag of about a quarter
// second, so each key faces the car from where the anchor will be that much later. Its distance
// down the road runs straight from start to end, as the traffic is laid out from it.
std::shared_ptr<AnimationClip> openingSweep(const glm::vec3& chasePoint, const glm::vec3& chaseTilt) {
    constexpr float kLength = 3.f, kStep = 0.25f, kLag = 0.25f, kStartZ = 12.f;
    const auto where = [&](float t) {
        const float u = std::clamp(t / kLength, 0.f, 1.f);
        return glm::vec3{9.f * std::sin(glm::pi<float>() * (0.2f + 0.8f * u)),
                         3.f + (chasePoint.y - 3.f) * u + 0.8f * std::sin(glm::pi<float>() * u),
                         kStartZ + (chasePoint.z - kStartZ) * u};
    };
    auto clip = AnimationClip::create("camera_intro");
    for (float t = 0.f; t < kLength - 0.5f * kStep; t += kStep) {
        const float u = t / kLength;
        // The point looked at rises from the car's middle to where the chase view looks, late.
        const glm::vec3 aim{0.f, 0.7f + 1.1f * u * u * u, 0.f};
        const glm::vec3 d = aim - where(t + kLag);
        clip->keyPosition("", t, where(t));
        clip->keyRotation("", t, {glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))),
                                  glm::degrees(std::atan2(d.x, d.z)), 0.f});
    }
    clip->keyPosition("", kLength, chasePoint).keyRotation("", kLength, chaseTilt);
    return clip;
}

}  // namespace

CarParts buildCar(Scene& s, GameData& data, GameManager& gm, SoundsManager& sound) {
    CarParts car;
    const CarTuning& t = data.tuning.car;
    GameObject& root = s.createObject("PlayerCar");
    root.setTag("MainPlayer");
    root.transform().setLocalPosition({0.f, 0.5f, 20.f});
    auto& rb = root.addComponent<Rigidbody>();
    rb.setMass(1200.f);
    rb.setUseGravity(false);
    // Forward motion is the body's velocity; lanes are positions of the child body, not of this.
    rb.setConstraints(Constraints::FreezePositionX | Constraints::FreezePositionY | Constraints::FreezeRotation);
    // What the road's triggers see of the car (its chunks jump on it, the finish line ends the
    // run): the root, which stays on while the hit blink switches the body off and on.
    box(root, {0.f, 0.7f, 0.f}, {2.f, 1.4f, 4.4f}, false, kLayerPlayerRoot);
    auto& player = root.addComponent<MyPlayer>();
    player.minSpeed = t.minSpeed;
    player.maxSpeed = t.maxSpeed;
    player.tiltSpeed = t.tiltSpeed;
    player.speedOffset = t.speedOffset;
    player.returnOffset = t.returnOffset;
    player.zRot = t.zRot;
    player.bodyTiltValue = t.bodyTiltValue;
    player.minBoundary = t.minBoundary;
    player.maxBoundary = t.maxBoundary;
    player.soundManage = &sound;

    GameObject& body = s.createObject("body", &root.transform());
    body.setTag("body");
    gm.Player = &body;
    box(body, {0.f, 0.7f, 0.f}, {2.f, 1.4f, 4.4f}, false, kLayerPlayer);
    for (const char* name : {"TrailLeft", "TrailRight"}) {
        GameObject& tr = s.createObject(name, &body.transform());
        tr.transform().setLocalPosition({name[5] == 'L' ? -0.8f : 0.8f, kVisualDrop + 0.05f, -1.9f});
        auto& trail = tr.addComponent<Trail>();
        trail.emitting = false;
        trail.width = 0.25f;
        trail.color = {0.1f, 0.1f, 0.1f, 0.8f};
    }

    GameObject& model = s.createObject("CarModel", &body.transform());
    model.setTag("Player");
    box(model, {0.f, 0.7f, 0.f}, {1.9f, 1.3f, 4.3f}, false, kLayerPlayerModel);
    auto brake = Material::create("brake_light", {0.6f, 0.f, 0.f, 1.f});
    brake->emissionColor = {1.f, 0.1f, 0.05f, 1.f};
    player.BrakeLight.push_back(brake);
    GameObject& plain = s.createObject("PlainBodies", &model.transform());
    plain.transform().setLocalPosition({0.f, kVisualDrop, 0.f});
    for (std::size_t i = 0; i < data.catalogue.cars.size(); ++i) {
        const std::string id = std::to_string(i);
        GameObject& c = meshObject(s, "Car_" + id, plain.transform(), {0.f, 0.f, 0.f}, glm::vec3(1.f), "car_" + id,
                                   Material::create("car_paint_" + id, carPaint(i)));
        // On the tail lamps of this car's body.
        if (const auto at = art::lampsOn("car_" + id))
            for (int side : {-1, 1})
                meshObject(s, "BrakeLight", c.transform(), {side * at->x, at->y, at->back - 0.01f},
                           {2.f * at->halfWidth, 0.12f, 0.05f}, "light_strip", brake);
        c.setActive(false);
        gm.Cars.push_back(&c);
        gm.CarSpeed.push_back(data.catalogue.cars[i].topSpeed);
    }
    // Under nitro the car's own body glows in one of three colours instead of its paint. The glow
    // is half the colour, so sun and shade still show the body's shape and its dark windows.
    const int driven = GameStats::CurrentCar();
    const std::string nosMesh =
        "car_" + std::to_string(driven >= 0 && driven < static_cast<int>(data.catalogue.cars.size()) ? driven : 0);
    const glm::vec4 nosColours[] = {{0.2f, 0.6f, 1.f, 1.f}, {0.9f, 0.2f, 0.9f, 1.f}, {0.2f, 1.f, 0.5f, 1.f}};
    std::array<GameObject*, 3> nosBodies{};
    for (int k = 0; k < 3; ++k) {
        auto m = Material::create("nitro_shell_" + std::to_string(k), nosColours[k]);
        m->emissionColor = glm::vec4(glm::vec3(nosColours[k]) * 0.5f, 1.f);
        m->enableKeyword("_EMISSION");
        GameObject& nb = meshObject(s, "NosBody_" + std::to_string(k), model.transform(), {0.f, kVisualDrop, 0.f},
                                    glm::vec3(1.f), nosMesh, m);
        nb.setActive(false);
        nosBodies[static_cast<std::size_t>(k)] = &nb;
    }
    GameObject& tyres = s.createObject("tyre", &model.transform());
    tyres.setTag("tyre");
    tyres.transform().setLocalPosition({0.f, kVisualDrop, 0.f});
    auto tyreMat = Material::create("tyre", {0.08f, 0.08f, 0.08f, 1.f});
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            meshObject(s, "Wheel", tyres.transform(), {x, 0.35f, z}, {0.3f, 0.7f, 0.7f}, "wheel", tyreMat);
    GameObject& wheel = s.createObject("SteeringWheel", &model.transform());
    wheel.transform().setLocalPosition({-0.35f, kVisualDrop + 0.82f, 0.45f});  // until the cockpit takes it
    wheel.addComponent<SteeringWheelRotate>();
    mesh(wheel, "steering_wheel", tyreMat);
    player.SteeringMove = &wheel;

    auto flame = Material::create("nitro_flame", {0.3f, 0.6f, 1.f, 1.f});
    for (std::size_t i = 0; i < data.catalogue.cars.size(); ++i) {
        const std::string id = std::to_string(i);
        GameObject& gn = s.createObject("GearNitro_" + id, &body.transform());
        gn.transform().setLocalPosition({0.f, kVisualDrop + 0.35f, -2.35f});
        exhaust(gn.addComponent<Particles>(), {1.f, 0.6f, 0.2f, 0.9f}, 0.45f);
        gn.setActive(false);
        gm.GearNitro.push_back(&gn);
        GameObject& bp = s.createObject("boosterParticle_" + id, &body.transform());
        bp.transform().setLocalPosition({0.f, kVisualDrop + 0.4f, -2.4f});
        exhaust(bp.addComponent<Particles>(), flame->color, 0.8f);
        bp.setActive(false);
        gm.boosterParticle.push_back(&bp);
    }

    // Pickups: the car collects coins and nitro with its body box.
    auto& collect = root.addComponent<PickUpsCollision>();
    collect.soundManage = &sound;
    collect.simplebody = &plain;
    for (int k = 0; k < 3; ++k) collect.nosbody[static_cast<std::size_t>(k)] = nosBodies[static_cast<std::size_t>(k)];
    GameObject& coinFx = s.createObject("coinParticle", &body.transform());
    coinFx.transform().setLocalPosition({0.f, 1.f, 1.5f});
    burst(coinFx.addComponent<Particles>(), {1.f, 0.85f, 0.2f, 1.f});
    coinFx.addComponent<OneShotEffect>();
    coinFx.setActive(false);
    GameObject& nitroFx = s.createObject("boosterPickupParticle", &body.transform());
    nitroFx.transform().setLocalPosition({0.f, 1.f, 1.5f});
    burst(nitroFx.addComponent<Particles>(), {0.3f, 0.6f, 1.f, 1.f});
    nitroFx.addComponent<OneShotEffect>();
    nitroFx.setActive(false);
    collect.coinParticle = &coinFx;
    collect.boosterParticle = &nitroFx;

    // Camera anchors: the chase point with its opening sweep, the zoom point and the driver's eye.
    // The chase point rides on the body, so the car stays in the middle of the view in every lane.
    GameObject& campos = s.createObject("Campos1", &body.transform());
    campos.setTag("Campos1");
    // High and far enough back that the car sits clear above the speed readout.
    const glm::vec3 chasePoint{0.f, 3.5f, -8.3f}, chaseTilt{11.5f, 0.f, 0.f};
    campos.transform().setLocalPosition(chasePoint);
    campos.transform().setLocalEulerAngles(chaseTilt);
    const auto opening = openingSweep(chasePoint, chaseTilt);
    auto ctrl = AnimatorController::create();
    ctrl->addState("Intro", opening);
    // Off before it has its move: an animator switched on with a controller takes the first pose
    // at once, and a run that opens on another camera must find the anchor at the chase point.
    auto& anim = campos.addComponent<Animator>();
    anim.setEnabled(false);
    anim.setController(ctrl);
    car.chaseStart = body.transform().rotation() * Transform::euler(opening->tracks.front().rotation.front().value);
    GameObject& zoom = s.createObject("ZoomPoint", &root.transform());
    zoom.transform().setLocalPosition({0.f, 2.2f, -5.f});
    GameObject& dash = s.createObject("DashPoint", &body.transform());
    dash.transform().setLocalPosition({-0.35f, kVisualDrop + 1.02f, 0.1f});

    car.root = &root;
    car.body = &body;
    car.model = &model;
    car.player = &player;
    car.campos = &campos;
    car.zoomPoint = &zoom;
    car.dashPoint = &dash;
    return car;
}

}  // namespace rb::scenes
