#include "game/road/runner_chunk.h"

#include "game/profile/splash.h"
#include "game/road/chunks_spawner.h"
#include "game/run/game_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace rb::game {

Runner_Chunk::Runner_Chunk() { bind("NextPatchActive", &Runner_Chunk::NextPatchActive); }

void Runner_Chunk::start() {
    currentChunk = ChunksSpawner::_instance;
    patchdistance = patchdistance * currentChunk->Spawning_Z_Factor * 6.f;
    if (GameManager::instance) {
        gameManager = GameManager::instance;
        endLenght = gameManager->LevelDistance;
    }
}

void Runner_Chunk::onTriggerEnter(Collider& other) {
    // The car's box colliders may sit on child objects of the tagged body.
    const Rigidbody* body = other.attachedRigidbody();
    const bool isCar = other.gameObject().compareTag("MainPlayer") ||
                       (body && body->gameObject().compareTag("MainPlayer"));
    // Every entry schedules its own jump: a car that re-enters within the delay moves it twice.
    if (isCar) invoke("NextPatchActive", 1.5f);
}

void Runner_Chunk::NextPatchActive() {
    Transform& t = transform();
    glm::vec3 p = t.position();
    p.z += patchdistance;
    t.setPosition(p);
    if (p.z >= endLenght && Splash::Instance().gametype == Splash::Gametype::Mission)
        lastpatch->setActive(!gameManager->isMsgCallOff);
}

void Runner_Chunk::listReferences(ReferenceList& refs) const {
    refs("lastpatch", lastpatch);
}

}  // namespace rb::game
