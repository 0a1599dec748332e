#include <string>

#include "art/art.h"
#include "game/road/ai_hit_effect.h"
#include "game/road/pickup_obj.h"
#include "game/road/pickup_pooling.h"
#include "game/road/traffic_car.h"
#include "game/road/traffic_pooling.h"
#include "game/run/game_manager.h"
#include "game/vehicle/sideway_collision.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/layers.h"
#include "scenes/scene_kit.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

struct Kind {
    const char* name;
    glm::vec3 size;  // width, height, length of the visible car
    glm::vec4 paint;
};

// The tuning names the four kinds; their shapes live here.
Kind kindOf(const std::string& name) {
    if (name == "van") return {"van", {2.2f, 2.2f, 5.2f}, {0.92f, 0.92f, 0.9f, 1.f}};
    if (name == "truck") return {"truck", {2.5f, 3.2f, 9.f}, {0.2f, 0.45f, 0.3f, 1.f}};
    if (name == "bus") return {"bus", {2.6f, 3.3f, 11.f}, {0.95f, 0.7f, 0.1f, 1.f}};
    return {"car", {2.f, 1.5f, 4.4f}, {0.3f, 0.3f, 0.8f, 1.f}};
}

// Half the width of the near-miss volume: a pass in the next lane (3.5 to the side) just reaches it,
// a car two lanes away does not.
constexpr float kNearMissHalfWidth = 2.9f;
// Lengthwise the near-miss volume stops short of the car's ends and the hit trigger reaches past
// them, so that running into a car from behind is a hit before the player's body can reach the
// volume: by more than the 1.8 a car closes in one physics step at 150 on traffic at 60 (the
// body's nose leads the model's by 0.05).
constexpr float kNearMissInset = 1.2f;
constexpr float kHitReach = 0.8f;

std::shared_ptr<AnimatorController> hitController(float length) {
    // Flip: up and over onto the roof; crash: a skid with a spin. Both hold their last pose until
    // the hit reset switches the car off.
    auto flip = AnimationClip::create("flip");
    flip->keyPosition("AnimObj", 0.f, {0.f, 0.f, 0.f}).keyPosition("AnimObj", 0.35f, {0.f, 2.5f, length * 0.3f})
        .keyPosition("AnimObj", 0.75f, {0.f, 0.3f, length * 0.6f});
    flip->keyRotation("AnimObj", 0.f, {0.f, 0.f, 0.f}).keyRotation("AnimObj", 0.75f, {0.f, 0.f, 180.f});
    auto crash = AnimationClip::create("crash");
    crash->keyPosition("AnimObj", 0.f, {0.f, 0.f, 0.f}).keyPosition("AnimObj", 0.75f, {1.5f, 0.f, length * 0.5f});
    crash->keyRotation("AnimObj", 0.f, {0.f, 0.f, 0.f}).keyRotation("AnimObj", 0.75f, {0.f, 75.f, 8.f});
    auto ctrl = AnimatorController::create();
    ctrl->addState("Idle", nullptr).addState("Flip", flip).addState("Crash", crash);
    ctrl->addTransition("Is2ndFlip", true, "Flip").addTransition("IsColide", true, "Crash");
    ctrl->addTransition("Is2ndFlip", false, "Idle", "Flip").addTransition("IsColide", false, "Idle", "Crash");
    return ctrl;
}

// Paints the cars of one kind take in turn, so the traffic is not one colour; the kind's own
// paint comes first.
const glm::vec4 kTrafficPaints[] = {{0.92f, 0.92f, 0.9f, 1.f}, {0.62f, 0.64f, 0.68f, 1.f}, {0.75f, 0.12f, 0.1f, 1.f},
                                    {0.12f, 0.14f, 0.18f, 1.f}, {0.16f, 0.4f, 0.22f, 1.f},  {0.85f, 0.62f, 0.12f, 1.f},
                                    {0.45f, 0.2f, 0.45f, 1.f}};

// The burst a scrape throws; every car's is the same, so the cars share the sparks it makes.
Template sparkEffect() {
    return [](Scene& sc, Transform* p) -> GameObject& {
        GameObject& spark = sc.createObject("Sparks", p);
        auto& fx = spark.addComponent<Particles>();
        fx.loop = false;
        fx.duration = 0.3f;
        fx.color = {1.f, 0.8f, 0.3f, 1.f};
        fx.rate = 120.f;
        fx.speed = 6.f;
        fx.spread = 0.8f;
        fx.gravity = 12.f;
        fx.lifetime = 0.45f;
        fx.size = 0.16f;
        fx.endSize = 0.04f;
        return spark;
    };
}

Template trafficTemplate(const Kind& kind, GameObject& player, int trafficLayer) {
    auto paint = Material::create(std::string(kind.name) + "_paint", kind.paint);
    auto tyre = Material::create("traffic_tyre", {0.08f, 0.08f, 0.08f, 1.f});
    auto tail = Material::create("traffic_tail", {0.7f, 0.05f, 0.05f, 1.f});
    tail->emissionColor = {0.6f, 0.05f, 0.02f, 1.f};
    tail->enableKeyword("_EMISSION");
    auto made = std::make_shared<int>(0);
    auto controller = hitController(kind.size.z);
    Handle<GameObject> sparksParent(&player);
    return [=](Scene& s, Transform* parent) -> GameObject& {
        const glm::vec3 size = kind.size;
        GameObject& root = s.createObject(std::string("Traffic_") + kind.name, parent);
        // Far behind the start, so the first fill places every car.
        root.transform().setLocalPosition({0.f, 0.f, -1000.f});
        auto& rb = root.addComponent<Rigidbody>();
        // Light against the player's car (1200): a slow hit's shove and spin must show.
        rb.setMass(40.f * size.z / 4.4f);
        rb.setUseGravity(false);
        auto& car = root.addComponent<Kesh_TrafficCar>();

        GameObject& model = s.createObject("Model", &root.transform());
        // The body box sits on a scaled object so that its size values (which the near-miss
        // volume copies at scale 1) are wider and shorter than the car itself.
        const glm::vec3 volume{2.f * kNearMissHalfWidth, size.y, size.z - 2.f * kNearMissInset};
        GameObject& bodyBox = s.createObject("AIcollider", &model.transform());
        bodyBox.transform().setLocalPosition({0.f, size.y / 2, 0.f});
        bodyBox.transform().setLocalScale({size.x / volume.x, 1.f, size.z / volume.z});
        auto& body = bodyBox.addComponent<BoxCollider>();
        body.setSize(volume);
        car.bodyCollider = &body;
        car.AIcollider = &bodyBox;

        GameObject& hitObj = s.createObject("HitEffect", &model.transform());
        auto& hitBox = hitObj.addComponent<BoxCollider>();
        hitBox.setCenter({0.f, size.y / 2, 0.f});
        hitBox.setSize({size.x + 0.3f, size.y, size.z + 2.f * kHitReach});
        hitBox.setIsTrigger(true);
        hitObj.addComponent<Animator>().setController(controller);
        hitObj.addComponent<AIHitEffect>();

        const int n = (*made)++;
        auto own = n == 0 ? paint
                          : Material::create(std::string(kind.name) + "_paint_" + std::to_string(n),
                                             kTrafficPaints[static_cast<std::size_t>(n - 1) % std::size(kTrafficPaints)]);
        GameObject& anim = meshObject(s, "AnimObj", hitObj.transform(), {0.f, 0.f, 0.f}, glm::vec3(1.f),
                                     std::string("traffic_") + kind.name, own);
        car.AnimObj = &anim;
        for (float x : {-size.x / 2 + 0.2f, size.x / 2 - 0.2f})
            for (float z : {-size.z / 2 + 0.9f, size.z / 2 - 0.9f})
                car.wheelModels.push_back(
                    &meshObject(s, "Wheel", anim.transform(), {x, 0.35f, z}, {0.3f, 0.7f, 0.7f}, "wheel", tyre));
        // On the tail lamps of this kind's body.
        if (const auto at = art::lampsOn(std::string("traffic_") + kind.name))
            for (int side : {-1, 1}) {
                GameObject& lamp = meshObject(s, "TailLight", anim.transform(), {side * at->x, at->y, at->back - 0.01f},
                                             {2.f * at->halfWidth, 0.15f, 0.05f}, "light_strip", tail);
                auto& l = lamp.addComponent<Light>();
                l.type = LightType::Point;
                l.color = {1.f, 0.1f, 0.05f, 1.f};
                l.range = 4.f;
            }

        // Scraping along a traffic car throws sparks at the player's car.
        auto& side = root.addComponent<sidewayCollision>();
        side.player = sparksParent;
        side.hitParticle.push_back(sparkEffect());
        (void)trafficLayer;
        return root;
    };
}

Template pickupGroup(const PickupGroup& g) {
    const bool coins = g.kind == "coins";
    auto mat = coins ? Material::create("coin", {1.f, 0.8f, 0.1f, 1.f}) : Material::create("nitro_can", {0.2f, 0.6f, 1.f, 1.f});
    if (!coins) {
        mat->emissionColor = {0.2f, 0.5f, 1.f, 1.f};
        mat->enableKeyword("_EMISSION");
    }
    return [=](Scene& s, Transform* parent) -> GameObject& {
        GameObject& root = s.createObject(coins ? "CoinGroup" : "BoosterGroup", parent);
        root.addComponent<PickUp_Obj>();
        // Far behind the start, so the first sweep of the pool places every group.
        root.transform().setLocalPosition({0.f, 0.f, -1000.f});
        for (int i = 0; i < g.pickups; ++i) {
            GameObject& p = meshObject(s, coins ? "Coin" : "Booster", root.transform(), {0.f, 1.f, g.spacing * i},
                                      coins ? glm::vec3(0.9f, 0.9f, 0.15f) : glm::vec3(0.8f, 1.2f, 0.8f),
                                      coins ? "coin" : "nitro_can", mat);
            p.setTag(coins ? "Coin" : "Booster");
            auto& c = p.addComponent<BoxCollider>();
            c.setSize({1.6f / 0.9f, 1.6f / 0.9f, 1.6f / 0.15f});  // a generous grab box around the small coin
            if (!coins) c.setSize({2.f / 0.8f, 2.f / 1.2f, 2.f / 0.8f});
            c.setIsTrigger(true);
            p.setLayer(kLayerPickUp);
        }
        return root;
    };
}

}  // namespace

void buildTrafficAndPickups(Scene& s, GameData& data, GameManager& gm, GameObject& playerBody) {
    GameObject& lanes = s.createObject("Lanes");
    std::vector<Handle<GameObject>> lines;
    for (std::size_t i = 0; i < data.tuning.pools.lanes.size(); ++i) {
        GameObject& l = s.createObject("Lane_" + std::to_string(i), &lanes.transform());
        l.transform().setLocalPosition({data.tuning.pools.lanes[i], 0.f, 0.f});
        lines.push_back(&l);
    }

    GameObject& traffic = s.createObject("trafficSpwaner");
    auto& pool = traffic.addComponent<Kesh_TrafficPooling>();
    gm.trafficSpwaner = &traffic;
    gm.poolTraffic = &pool;
    gm.trafficCarsLayer = static_cast<int>(LayerMask::of(kLayerTrafficCar).value);
    pool.lines = lines;
    for (const TrafficTemplate& t : data.tuning.pools.traffic)
        pool.trafficCars.push_back({trafficTemplate(kindOf(t.name), playerBody, kLayerTrafficCar), t.count});

    GameObject& pickups = s.createObject("PickUps");
    auto& pickPool = pickups.addComponent<PickUpPooling>();
    pickPool.lines = lines;
    for (const PickupGroup& g : data.tuning.pools.pickups) pickPool.Pick.push_back({pickupGroup(g), g.count});

    gm.poolPickUps = &pickPool;
    sidewayCollision::stockSparks(s, sparkEffect(), playerBody);
}

}  // namespace rb::scenes
