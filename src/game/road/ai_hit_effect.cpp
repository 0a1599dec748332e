/*
 * Answers the player's car touching the trigger volume in one of three ways: a knock-away under
 * nitro, a shove at low speed, or a flip or crash that may cost a heart. onTriggerEnter sets flags
 * on the player and the run controller and schedules the resets by name, which undo them 0.75
 * seconds later. start must have found the car, its rigid body and the animator before a hit
 * arrives.
 */
#include "game/road/ai_hit_effect.h"

#include <cmath>

#include <glm/glm.hpp>

#include "game/audio/sounds_manager.h"
#include "game/profile/splash.h"
#include "game/road/traffic_car.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/animator.h"

namespace rb::game {

// The names must match the strings given to invoke and cancelInvoke in onTriggerEnter.
AIHitEffect::AIHitEffect() {
    bind("ResetHit", &AIHitEffect::ResetHit);
    bind("ResetHitvalue", &AIHitEffect::ResetHitvalue);
    bind("Resetvalue", &AIHitEffect::Resetvalue);
}

void AIHitEffect::start() {
    if (Transform* parent = transform().parent())
        realignableObject = parent->gameObject().getComponentInParent<Kesh_TrafficCar>();
    currentAnim = gameObject().getComponent<Animator>();
    rb = realignableObject->gameObject().getComponent<Rigidbody>();
}

void AIHitEffect::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    GameManager& gm = *GameManager::instance;
    placedSinceHit_ = false;
    clearFlags();
    // Cancelling first restarts the delay, so a second touch within 0.75 seconds pushes the reset
    // back instead of leaving two pending.
    cancelInvoke("ResetHit");
    invoke("ResetHit", 0.75f);

    if (gm.isBoosterActive) {
        // Under nitro the traffic car is knocked away and the player takes nothing.
        currentAnim->speed = 1.65f;
        chooseFlip();
        cancelInvoke("Resetvalue");
        invoke("Resetvalue", 0.75f);
        gm.isAIAnimRun = true;
        gm.hitAward += 1;
        playHitSound();
        return;
    }

    MyPlayer& player = *MyPlayer::Instance;
    player.isHitWithAI = true;
    gm.LevelFailedCallBack();
    const float speed = player.speed;
    if (speed < kShoveSpeed) {
        // At speed 20 the car gains 70 units per second along world z.
        rb->addForce(glm::vec3(0.f, 0.f, 1.f) * (3.5f * speed), ForceMode::VelocityChange);
        rb->addTorque(realignableObject->transform().up() * 200.f, ForceMode::Impulse);
        realignableObject->stopRoutine("BlincAnim");
        realignableObject->startRoutine("BlincAnim");
        return;
    }
    currentAnim->speed = 1.f;
    chooseFlip();
    cancelInvoke("ResetHitvalue");
    invoke("ResetHitvalue", 0.75f);
    gm.isAIAnimRun = true;
    playHitSound();
    const Splash::Gametype type = Splash::Instance().gametype;
    // Missions and free mode do not count hearts.
    if ((type == Splash::Gametype::infinite || type == Splash::Gametype::Challenge) && !isoneTimeHit) {
        gm.HealthSystem();
        // Holds until ResetHit or OnCarPlaced clears it, so further touches during the same hit
        // cost no more hearts.
        isoneTimeHit = true;
    }
}

void AIHitEffect::chooseFlip() {
    // A car turned round (oncoming, or spun by a shove) flips the other way.
    const float yaw = realignableObject->transform().eulerAngles().y;  // 0 to 360
    // Both flags are written from one yaw, so exactly one is true: yaw 0 sets IsColide, yaw 180
    // sets Is2ndFlip.
    currentAnim->setBool("Is2ndFlip", yaw >= kSecondFlipYaw);
    currentAnim->setBool("IsColide", yaw < kSecondFlipYaw);
}

void AIHitEffect::clearFlags() {
    currentAnim->setBool("Is2ndFlip", false);
    currentAnim->setBool("IsColide", false);
}

void AIHitEffect::releasePlayer() {
    if (!MyPlayer::Instance) return;
    MyPlayer::Instance->isHitWithAI = false;
    GameManager::instance->isAIAnimRun = false;
}

void AIHitEffect::playHitSound() {
    if (SoundsManager* sounds = SoundsManager::instance.get()) sounds->audioSource->playOneShot(sounds->InClip);
}

void AIHitEffect::OnCarPlaced() {
    isoneTimeHit = false;
    placedSinceHit_ = true;
    // The test covers a call that comes before start has found the animator.
    if (currentAnim) clearFlags();  // back to the idle state, which restores the upright pose
}

void AIHitEffect::takeCarOff() {
    if (!placedSinceHit_) realignableObject->gameObject().setActive(false);
}

void AIHitEffect::ResetHit() {
    isoneTimeHit = false;
    takeCarOff();
    releasePlayer();
    clearFlags();
}

// Leaves the car and the animator flags to ResetHit, which the same hit scheduled with the same
// delay.
void AIHitEffect::ResetHitvalue() {
    Time::setTimeScale(1.f);
    releasePlayer();
}

void AIHitEffect::Resetvalue() {
    Time::setTimeScale(1.f);
    takeCarOff();
    clearFlags();
    releasePlayer();
}

}  // namespace rb::game
