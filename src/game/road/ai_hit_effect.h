#pragma once
// The hit reaction of a traffic car, on a child object of the car with a trigger volume and the
// flip and crash animator. A player's car running into the volume flips or crashes the traffic
// car, or, under nitro, knocks it away; the run controller takes the damage.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb {
class Animator;
class Rigidbody;
}  // namespace rb

namespace rb::game {

class Kesh_TrafficCar;

class AIHitEffect : public Component {
public:
    // Below this speed a hit only shoves the traffic car aside and costs nothing.
    static constexpr float kShoveSpeed = 25.f;
    // Yaw (degrees) from which the car flips the other way.
    static constexpr float kSecondFlipYaw = 160.f;

    Handle<Kesh_TrafficCar> realignableObject;  // the traffic car of the parent object
    Handle<Animator> currentAnim;               // on this object: "Is2ndFlip", "IsColide"
    Handle<Rigidbody> rb;                       // the traffic car's rigid body
    bool isoneTimeHit = false;                  // the damage of the current hit has been taken

    AIHitEffect();

    void start() override;
    void onTriggerEnter(Collider& other) override;

    // The car was placed on the road again: it comes back upright and unhit. A reset still
    // pending from the hit before releases the player but leaves the car on the road.
    void OnCarPlaced();

    // Delayed calls by name.
    void ResetHit();       // 0.75 s after every hit
    void ResetHitvalue();  // 0.75 s after a damaging hit
    void Resetvalue();     // 0.75 s after a nitro hit

private:
    void chooseFlip();
    void clearFlags();
    void releasePlayer();
    void playHitSound();
    void takeCarOff();

    bool placedSinceHit_ = false;
};

}  // namespace rb::game
