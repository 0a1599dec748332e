#include "game/vehicle/sideway_collision.h"

#include <algorithm>
#include <typeinfo>

#include <glm/gtc/quaternion.hpp>

#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collision.h"

namespace rb::game {

std::vector<sidewayCollision::Spark> sidewayCollision::sparks;

sidewayCollision::sidewayCollision() {
    bind("HitFunc", &sidewayCollision::HitFunc);
    bind("SparkOut", &sidewayCollision::SparkOut);
}

void sidewayCollision::onCollisionEnter(const Collision& collision) {
    // The tag comes first: traffic rubbing against a rail must not need the player at all.
    if (collision.contacts.empty() || !collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    GameManager& gm = *GameManager::instance;
    // A crash under way has its own reaction.
    if (gm.isAIAnimRun || MyPlayer::Instance->isHitWithAI) return;

    // A spark that has died out is lit again rather than a new one made: the cars share them,
    // so scraping builds no objects once the run has as many as it needs (or the cap).
    const double now = Time::timePrecise();
    const std::type_info& kind = hitParticle.at(0).target_type();
    Transform& rider = player->transform();
    GameObject* spark = nullptr;
    std::size_t oldestLit = sparks.size(), same = 0;
    for (std::size_t i = 0; i < sparks.size(); ++i) {
        GameObject* s = sparks[i].object.get();
        if (!s || sparks[i].kind != &kind || sparks[i].rider != &rider) continue;
        ++same;
        if (s->activeSelf()) {
            if (oldestLit == sparks.size()) oldestLit = i;
            continue;
        }
        spark = s;
        light(i, now);
        break;
    }
    if (!spark && same >= kSparkCap && oldestLit < sparks.size()) {
        spark = sparks[oldestLit].object.get();
        spark->setActive(false);  // so that it starts its burst again
        light(oldestLit, now);
    }
    if (!spark) {
        std::erase_if(sparks, [](const Spark& k) { return !k.object; });
        spark = &gameObject().engine().instantiate(hitParticle.at(0), &rider);
        sparks.push_back({spark, &kind, &rider, now + kSparkLife});
    }
    // Lit, it rides along with the car; out, it waits apart, so the car's moves need not carry it.
    // Its own scale stays 1 either way, as when it was made on the car.
    spark->transform().setParent(&rider, false);
    spark->transform().setPosition(collision.contacts[0].point);
    spark->transform().setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    obj = spark;
    spark->setActive(true);
    invoke("SparkOut", kSparkLife);

    gm.isSideWayHit = true;
    invoke("HitFunc", kHitFlagTime);
}

void sidewayCollision::light(std::size_t i, double now) {
    // Kept in the order they were lit.
    std::rotate(sparks.begin() + static_cast<std::ptrdiff_t>(i), sparks.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                sparks.end());
    sparks.back().outAt = now + kSparkLife;
}

void sidewayCollision::stockSparks(Scene& scene, const Template& effect, GameObject& rider) {
    std::erase_if(sparks, [](const Spark& k) { return !k.object; });
    std::size_t have = 0;
    for (const Spark& k : sparks) have += k.kind == &effect.target_type() && k.rider == &rider.transform();
    for (; have < kSparkCap; ++have) {
        GameObject& s = effect(scene, nullptr);
        s.setActive(false);
        sparks.push_back({&s, &effect.target_type(), &rider.transform(), 0.0});
    }
}

void sidewayCollision::HitFunc() { GameManager::instance->isSideWayHit = false; }

void sidewayCollision::SparkOut() {
    // Whichever car's call comes first puts out every spark whose time is up.
    const double now = Time::timePrecise();
    for (const Spark& k : sparks)
        if (GameObject* s = k.object.get(); s && s->activeSelf() && k.outAt <= now) {
            s->setActive(false);
            s->transform().setParent(nullptr, false);
        }
}

void sidewayCollision::listReferences(ReferenceList& refs) const {
    refs("hitParticle", hitParticle)
        ("player", player);
}

}  // namespace rb::game
