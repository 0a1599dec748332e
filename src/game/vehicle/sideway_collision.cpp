#include "game/vehicle/sideway_collision.h"

#include <glm/gtc/quaternion.hpp>

#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/core/transform.h"
#include "platform/physics/collision.h"

namespace rb::game {

sidewayCollision::sidewayCollision() { bind("HitFunc", &sidewayCollision::HitFunc); }

void sidewayCollision::onCollisionEnter(const Collision& collision) {
    // The tag comes first: traffic rubbing against a rail must not need the player at all.
    if (collision.contacts.empty() || !collision.gameObject || !collision.gameObject->compareTag("Player")) return;
    GameManager& gm = *GameManager::instance;
    // A crash under way has its own reaction.
    if (gm.isAIAnimRun || MyPlayer::Instance->isHitWithAI) return;

    GameObject& spark = gameObject().engine().instantiate(hitParticle.at(0), &player->transform());
    spark.transform().setPosition(collision.contacts[0].point);
    spark.transform().setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    obj = &spark;
    spark.setActive(true);
    destroy(spark, kSparkLife);

    gm.isSideWayHit = true;
    invoke("HitFunc", kHitFlagTime);
}

void sidewayCollision::HitFunc() { GameManager::instance->isSideWayHit = false; }

void sidewayCollision::listReferences(ReferenceList& refs) const {
    refs("hitParticle", hitParticle)
        ("player", player);
}

}  // namespace rb::game
