#include "game/road/traffic_car.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/glm.hpp>

#include "game/audio/sounds_manager.h"
#include "game/profile/splash.h"
#include "game/road/ai_hit_effect.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/core/scene.h"
#include "platform/core/same_bits.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/render_backend.h"

namespace rb::game {

namespace {

float clamp01(float t) { return std::clamp(t, 0.f, 1.f); }

// Normalised linear blend along the shorter arc.
glm::quat nlerp(const glm::quat& a, glm::quat b, float t) {
    if (glm::dot(a, b) < 0.f) b = -b;
    return glm::normalize(a + (b - a) * clamp01(t));
}

// Spherical blend of vectors: the direction turns along the great circle, the length blends
// linearly; a zero end point makes it a plain linear blend.
glm::vec3 slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    t = clamp01(t);
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const glm::vec3 da = a / la, db = b / lb;
    const float cosAngle = std::clamp(glm::dot(da, db), -1.f, 1.f);
    glm::vec3 dir;
    if (cosAngle > 0.9999f) {
        dir = glm::normalize(da + (db - da) * t);
    } else {
        glm::vec3 ortho = db - da * cosAngle;
        if (glm::length(ortho) < 1e-6f) {
            // Opposite directions: turn through the side rather than through up or down, which
            // the frozen height of a traffic car would swallow, leaving it stuck in reverse.
            ortho = glm::cross(glm::vec3(0.f, 1.f, 0.f), da);
            if (glm::length(ortho) < 1e-6f) ortho = glm::cross(da, glm::vec3(1.f, 0.f, 0.f));
        }
        ortho = glm::normalize(ortho);
        const float angle = std::acos(cosAngle) * t;
        dir = da * std::cos(angle) + ortho * std::sin(angle);
    }
    return dir * (la + (lb - la) * t);
}

void setLayerTree(GameObject& obj, int layer) {
    obj.setLayer(layer);
    for (Transform* child : obj.transform().children()) setLayerTree(child->gameObject(), layer);
}

}  // namespace

Kesh_TrafficCar::Kesh_TrafficCar() {
    bind("OnReAligned", &Kesh_TrafficCar::OnReAligned);
    bind("ResetHit", &Kesh_TrafficCar::ResetHit);
    bind("ResetValue", &Kesh_TrafficCar::ResetValue);
    bind("CountNearMiss", &Kesh_TrafficCar::CountNearMiss);
    bindRoutine("BlincAnim", &Kesh_TrafficCar::BlincAnim);
}

void Kesh_TrafficCar::awake() {
    if (!rigid) rigid = gameObject().getComponent<Rigidbody>();
    Rigidbody& body = *rigid;
    body.setDrag(1.f);
    body.setAngularDrag(0.5f);
    body.setMaxAngularVelocity(2.5f);
    body.setConstraints(Constraints::FreezePositionY | Constraints::FreezeRotationX |
                        Constraints::FreezeRotationZ);

    if (!bodyCollider) bodyCollider = gameObject().getComponentInChildren<BoxCollider>();
    buildTriggerVolume();

    // Lamps on a dozen cars would cost more than they show: they stay as cheap as a light can be.
    for (Light* light : gameObject().getComponentsInChildren<Light>(true)) {
        light->renderMode = LightRenderMode::ForceVertex;
        light->cullingMask = 0;
    }
}

void Kesh_TrafficCar::buildTriggerVolume() {
    BoxCollider& box = *bodyCollider;
    const Transform& boxT = box.transform();
    GameObject& volume = gameObject().scene().createObject("TriggerVolume");
    Transform& t = volume.transform();
    t.setPosition(boxT.transformPoint(box.center()));
    t.setRotation(boxT.rotation());
    Transform* holder = transform().childCount() > 0 ? &transform().child(0) : &transform();
    t.setParent(holder, true);
    t.setLocalScale(glm::vec3(1.f));

    const int carLayer = LayerMask{static_cast<std::uint32_t>(GameManager::instance->trafficCarsLayer)}.firstLayer();
    if (carLayer >= 0) setLayerTree(gameObject(), carLayer);
    const int volumeLayer = PhysicsWorld::layerFromName("TrafficCarVolume");
    if (volumeLayer >= 0) volume.setLayer(volumeLayer);

    BoxCollider& trigger = volume.addComponent<BoxCollider>(box.size(), box.center());
    trigger.setIsTrigger(true);
    triggerCollider = trigger;
}

void Kesh_TrafficCar::update() {
    wheelRotation += desiredSpeed * 20.f * Time::deltaTime();
    // The spin is for the eye alone: four transforms a car are not worth it when nothing is drawn.
    if (!RenderBackend::drawing()) return;
    const glm::quat spin = Transform::euler({wheelRotation, 0.f, 0.f});
    for (const Handle<GameObject>& wheel : wheelModels) wheel->transform().setLocalRotation(spin);
}

void Kesh_TrafficCar::fixedUpdate() {
    const float dt = Time::deltaTime();
    desiredSpeed = kCruiseSpeed;
    Rigidbody& body = *rigid;
    glm::quat rotation = body.rotation();
    CruiseMemo& m = cruise_;
    // Oncoming cars keep the heading they were placed with.
    if (!immobilized && Splash::Instance().mode != Splash::Mode::TwoWay) {
        const float t = 5.f * dt;
        if (!m.settled || !sameBits(rotation, m.settledRotation) || !sameBits(steeringAngle, m.settledTarget) ||
            !sameBits(t, m.settledT)) {
            // A rotation set on the body places it anew in the physics world, colliders and all: a
            // car already heading straight is left alone.
            const glm::quat heading = nlerp(rotation, steeringAngle, t);
            m.settled = heading == rotation;
            if (m.settled) {
                m.settledRotation = rotation;
                m.settledTarget = steeringAngle;
                m.settledT = t;
            } else {
                body.setRotation(heading);
                rotation = body.rotation();  // as the transform holds it, which may differ in the last bit
            }
        }
    }
    if (!m.hasForward || !sameBits(rotation, m.forwardOf)) {
        m.forward = rotation * glm::vec3(0.f, 0.f, 1.f);
        m.forwardOf = rotation;
        m.hasForward = true;
    }
    const glm::vec3 velocity = body.velocity(), goal = m.forward * desiredSpeed;
    const float t = 7.f * dt;
    if (!m.hasVelocity || !sameBits(velocity, m.velocityFrom) || !sameBits(goal, m.velocityGoal) ||
        !sameBits(t, m.velocityT)) {
        m.velocity = slerp(velocity, goal, t);
        m.velocityFrom = velocity;
        m.velocityGoal = goal;
        m.velocityT = t;
        m.hasVelocity = true;
    }
    body.setVelocity(m.velocity);
    const glm::vec3 spin = body.angularVelocity();
    const float spinT = 15.f * dt;
    if (m.spinKept && sameBits(spin, m.spinFrom) && sameBits(spinT, m.spinT) &&
        sameBits(body.maxAngularVelocity(), m.spinCap) && body.constraints() == m.spinConstraints)
        return;
    // slerp towards zero is the plain blend.
    body.setAngularVelocity(spin + (glm::vec3(0.f) - spin) * clamp01(spinT));
    const glm::vec3 held = body.angularVelocity();
    m.spinKept = sameBits(held, spin);
    m.spinFrom = spin;
    m.spinT = spinT;
    m.spinCap = body.maxAngularVelocity();
    m.spinConstraints = body.constraints();
}

void Kesh_TrafficCar::onCollisionEnter(const Collision& collision) {
    GameManager& gm = *GameManager::instance;
    if (gm.isGameComplete) return;
    // A car placed into another one, or into a rail, leaves the road.
    if (spawnProtection == 0.f) gameObject().setActive(false);
    if (collision.gameObject && collision.gameObject->compareTag("Wall")) gameObject().setActive(false);
    immobilized = true;
    if (collision.gameObject && collision.gameObject->compareTag("Player") && !gm.isAIAnimRun &&
        !gm.isBoosterActive) {
        const float s = MyPlayer::Instance->speed;
        if (s > kNearMissBlockSpeed && !isoneTimeHit) isoneTimeHit = true;
        if (s <= kRemoveSpeed) gameObject().setActive(false);
    }
    cancelInvoke("ResetHit");
    invoke("ResetHit", 1.75f);
}

void Kesh_TrafficCar::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("body")) return;
    GameManager& gm = *GameManager::instance;
    if (gm.isAIAnimRun || isoneTimeHit || MyPlayer::Instance->isHitWithAI) return;
    isoneTimeHit = true;
    invoke("ResetHit", 0.25f);
    // Head-on, the car model can reach the hit volume in the very step the body reaches this
    // one, and that step's hit may be delivered after this: the pass is counted once the step's
    // contacts are all in, so such a crash is no near miss.
    invoke("CountNearMiss", 0.f);
}

void Kesh_TrafficCar::CountNearMiss() {
    GameManager& gm = *GameManager::instance;
    if (gm.isAIAnimRun || (MyPlayer::Instance && MyPlayer::Instance->isHitWithAI)) return;
    if (SoundsManager::instance) SoundsManager::instance->PassCarSoundFunc();
    gm.SideWayScoreFunc();
}

void Kesh_TrafficCar::OnReAligned() {
    immobilized = false;
    spawnProtection = 0.f;
    rigid->setVelocity(glm::vec3(0.f));
    rigid->setAngularVelocity(glm::vec3(0.f));
    // A car hit just before it was placed again is no longer blinking or flipping.
    stopRoutine("BlincAnim");
    if (AIHitEffect* effect = gameObject().getComponentInChildren<AIHitEffect>()) effect->OnCarPlaced();
    AnimObj->setActive(true);
    AIcollider->setActive(true);
    invoke("ResetValue", 0.2f);
}

void Kesh_TrafficCar::ResetHit() { isoneTimeHit = false; }

void Kesh_TrafficCar::ResetValue() { spawnProtection = 1.f; }

Routine Kesh_TrafficCar::BlincAnim() {
    AIcollider->setActive(false);
    co_await seconds(0.3);
    AnimObj->setActive(false);
    co_await seconds(0.15);
    AnimObj->setActive(true);
    co_await seconds(0.15);
    AnimObj->setActive(false);
    co_await seconds(1.75);
    AIcollider->setActive(true);
}

void Kesh_TrafficCar::listReferences(ReferenceList& refs) const {
    refs("AnimObj", AnimObj)
        ("AIcollider", AIcollider);
}

}  // namespace rb::game
