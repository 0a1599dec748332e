#pragma once
// One traffic car: cruises straight ahead under physics, counts near misses on its trigger
// volume, and leaves the road (switches itself off) after a bad contact. The pool places it.
#include "platform/core/references.h"
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/physics/rigidbody.h"

namespace rb {
class BoxCollider;
}  // namespace rb

namespace rb::game {

class Kesh_TrafficCar : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static constexpr float kCruiseSpeed = 60.f;
    // A contact above this speed is a crash, not a near miss.
    static constexpr float kNearMissBlockSpeed = 80.f;
    // A contact at this speed or below leaves the car stuck on the player's bumper: it goes.
    static constexpr float kRemoveSpeed = 10.f;

    Handle<Rigidbody> rigid;           // the car's own one when the scene leaves it unset
    bool immobilized = false;          // set by any collision; cleared on placement
    Handle<BoxCollider> bodyCollider;  // the first box among the car's parts when unset
    Handle<BoxCollider> triggerCollider;  // "TriggerVolume", built when the car is created
    int currentLine = 0;
    float desiredSpeed = 0.f;
    glm::quat steeringAngle{1.f, 0.f, 0.f, 0.f};  // straight along +z
    std::vector<Handle<GameObject>> wheelModels;
    float wheelRotation = 0.f;  // degrees
    float spawnProtection = 0.f;  // 0 right after placement, 1 from 0.2 s later
    Handle<GameObject> AnimObj;     // switched by the blink routine
    Handle<GameObject> AIcollider;  // switched by the blink routine
    bool isoneTimeHit = false;      // near-miss latch

    Kesh_TrafficCar();

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
    void onTriggerEnter(Collider& other) override;

    // Message from the pool after each placement.
    void OnReAligned();
    // Delayed calls by name.
    void ResetHit();    // clears the near-miss latch
    void ResetValue();  // ends the spawn protection
    void CountNearMiss();  // the pass scores unless a crash began with it

    // The hit blink; the hit effect starts it by name on this car ("BlincAnim").
    Routine BlincAnim();

private:
    void buildTriggerVolume();

    // The cruise's blends for the inputs of the step that last worked them out, compared bit for
    // bit: a car running straight meets the same ones step after step, until a lane change, a
    // placement or a knock changes one of them.
    struct CruiseMemo {
        bool settled = false;  // the heading blend left this rotation as it was
        glm::quat settledRotation{1.f, 0.f, 0.f, 0.f}, settledTarget{1.f, 0.f, 0.f, 0.f};
        float settledT = 0.f;
        bool hasForward = false;
        glm::quat forwardOf{1.f, 0.f, 0.f, 0.f};
        glm::vec3 forward{0.f};
        bool hasVelocity = false;
        glm::vec3 velocityFrom{0.f}, velocityGoal{0.f}, velocity{0.f};
        float velocityT = 0.f;
        // The spin's decay left the body's spin as it was (at rest, 0 stays 0), for this spin,
        // step, cap and constraints: the same again would write what the body already holds.
        bool spinKept = false;
        glm::vec3 spinFrom{0.f};
        float spinT = 0.f, spinCap = 0.f;
        Constraints spinConstraints{};
    };
    CruiseMemo cruise_;
};

}  // namespace rb::game
