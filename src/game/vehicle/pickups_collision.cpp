/*
 * Turns trigger hits on coins and nitro pickups into sounds, particles and gauge charge, and swaps
 * the car's plain body for a nitro one. The trigger handler fills the gauge in GameManager, while
 * update polls its isBoosterActive flag. The static istexture flag is cleared after the first
 * swap, so the random body is chosen once per activation.
 */
#include "game/vehicle/pickups_collision.h"

#include "game/audio/sounds_manager.h"
#include "game/run/game_manager.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"

namespace rb::game {

void PickUpsCollision::onTriggerEnter(Collider& other) {
    GameObject& picked = other.gameObject();
    if (picked.compareTag("Coin")) {
        soundManage->pickUpSource->playOneShot(soundManage->CoinPickUpSound);
        coinParticle->setActive(true);
        picked.setActive(false);
    }
    if (picked.compareTag("Booster")) {
        picked.setActive(false);
        boosterParticle->setActive(true);
        soundManage->pickUpSource->playOneShot(soundManage->BoosterpickupSound);
        GameManager& gm = *GameManager::instance;
        // A full gauge or a running nitro takes nothing more.
        if (gm.boosterIncrement < 99.f && !gm.isBoosterActive) {
            // From an empty gauge, three pickups bring boosterIncrement to about 99.99 and
            // boosterNum to 3; the limit of 99 then refuses a fourth, which still disappears and
            // plays its sound.
            if (gm.boosterNum == 0.f)
                gm.boosterNum = 1.f;
            else if (gm.boosterNum == 1.f)
                gm.boosterNum = 2.f;
            else if (gm.boosterNum == 2.f)
                gm.boosterNum = 3.f;
            gm.boosterIncrement += 33.33f;
            gm.AddBoosterValue();
        }
    }
}

void PickUpsCollision::update() {
    GameManager& gm = *GameManager::instance;
    // The dashboard camera does not show the car's body.
    if (gm.cameraCounter != 1 && gm.cameraCounter != 2) return;
    if (gm.isBoosterActive && istexture) {
        simplebody->setActive(false);
        nosbody[static_cast<std::size_t>(Random::range(0, 3))]->setActive(true);
        istexture = false;
    }
    // If the nitro ends under another camera, the plain body returns only once camera 1 or 2 is
    // back.
    if (!gm.isBoosterActive) {
        simplebody->setActive(true);
        for (const Handle<GameObject>& body : nosbody) body->setActive(false);
    }
}

void PickUpsCollision::listReferences(ReferenceList& refs) const {
    refs("coinParticle", coinParticle)
        ("boosterParticle", boosterParticle)
        ("soundManage", soundManage)
        ("simplebody", simplebody)
        ("nosbody", nosbody);
}

}  // namespace rb::game
