#include "game/road/traffic_pooling.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/profile/splash.h"
#include "game/road/pool_support.h"
#include "game/road/traffic_car.h"
#include "game/run/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace rb::game {

namespace {

bool twoWay() { return Splash::Instance().mode == Splash::Mode::TwoWay; }

}  // namespace

Kesh_TrafficPooling::Kesh_TrafficPooling() {
    bind("FirstGenrateTraffic", &Kesh_TrafficPooling::FirstGenrateTraffic);
    bind("AnimateTraffic", &Kesh_TrafficPooling::AnimateTraffic);
}

Kesh_TrafficPooling& Kesh_TrafficPooling::Instance() {
    if (!instance) {
        Engine::current().forEachObject([](GameObject& o) {
            if (instance || !o.activeInHierarchy()) return;
            if (auto* pool = o.getComponent<Kesh_TrafficPooling>(); pool && pool->enabled()) instance = pool;
        });
    }
    return *instance;
}

void Kesh_TrafficPooling::start() {
    reference = startReference(reference);
    makeSwitchedOffCopies<Kesh_TrafficCar>(gameObject().engine(), transform(), trafficCars, _trafficCars);

    invokeRepeating("AnimateTraffic", 3.f, 2.f);
    invoke("FirstGenrateTraffic", 0.25f);
}

void Kesh_TrafficPooling::update() {
    // Kinematic bodies keep their place and their velocity until the game resumes.
    const bool frozen = GameManager::instance->isGamePause;
    if (!frozen && !carsFrozen_) return;
    carsFrozen_ = frozen;
    for (const Handle<Kesh_TrafficCar>& car : _trafficCars)
        if (Kesh_TrafficCar* c = car.get(); c && c->rigid) c->rigid->setIsKinematic(frozen);
}

int Kesh_TrafficPooling::GenerateRandomNumber(int min, int max) { return drawDifferent(min, max, lastRandomNumber); }

void Kesh_TrafficPooling::FirstGenrateTraffic() { placeOutside(kFirstBehind, kFirstAhead); }

void Kesh_TrafficPooling::AnimateTraffic() { placeOutside(kBehind, kAhead); }

void Kesh_TrafficPooling::placeOutside(float behind, float ahead) {
    for (const Handle<Kesh_TrafficCar>& handle : _trafficCars) {
        Kesh_TrafficCar& car = *handle;
        // Cars that are off still have their last position, so they come back through here.
        const float refZ = reference->transform().position().z;
        const float z = car.transform().position().z;
        if (refZ - z > behind || z - refZ > ahead) ReAlignTraffic(car);
    }
}

void Kesh_TrafficPooling::ReAlignTraffic(Kesh_TrafficCar& car) {
    GameObject& obj = car.gameObject();
    const int r = GenerateRandomNumber(0, static_cast<int>(lines.size()));
    randomLine = r;
    if (r == lastNum) {
        // The car stays where it is, so two cars placed one after the other never share a lane.
        if (twoWay()) obj.setActive(false);
    } else {
        lastNum = r;
        if (!obj.activeSelf()) obj.setActive(true);
        car.currentLine = r;
        Transform& t = car.transform();
        const float x = lines.at(static_cast<std::size_t>(r))->transform().position().x;
        const float y = t.position().y;
        const float z = reference->transform().position().z + static_cast<float>(GenerateRandomNumber(400, 800));
        t.setPosition({x, y, z});
        // The left half of a two-way road carries the oncoming traffic.
        if (twoWay() && x <= 0.f)
            t.setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0.f, 1.f, 0.f)));
        else
            t.setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        if (!GameManager::instance->isMsgCallOff) obj.sendMessage("OnReAligned");
    }
    if (clipsAnother(car)) obj.setActive(false);
}

namespace {

// Whether the point of `theirs` closest to `from` lies inside `mine`, tested in the box's own
// space so that a turned car clips exactly its own box.
bool reaches(const BoxCollider& mine, const glm::vec3& from, const BoxCollider& theirs) {
    // Touching counts: boxes that share a face sit exactly on each other's boundary.
    constexpr float kTouch = 1e-4f;
    const glm::vec3 lo = mine.center() - mine.size() * 0.5f - kTouch;
    const glm::vec3 hi = mine.center() + mine.size() * 0.5f + kTouch;
    const glm::vec3 p = mine.transform().inverseTransformPoint(theirs.closestPoint(from));
    return glm::all(glm::greaterThanEqual(p, lo)) && glm::all(glm::lessThanEqual(p, hi));
}

}  // namespace

bool Kesh_TrafficPooling::clipsAnother(const Kesh_TrafficCar& car) const {
    const BoxCollider* mine = car.triggerCollider.get();
    if (!mine) return false;
    const Transform& mineT = mine->transform();
    const glm::vec3 from = mineT.position();
    // The near-miss volumes may be shorter than the cars: the bodies are compared as well, so
    // that a car is never placed into the back of another one.
    const BoxCollider* body = car.bodyCollider.get();
    const glm::vec3 bodyCentre = body ? body->transform().transformPoint(body->center()) : glm::vec3(0.f);
    for (const Handle<Kesh_TrafficCar>& handle : _trafficCars) {
        const Kesh_TrafficCar* other = handle.get();
        if (!other || !other->gameObject().activeInHierarchy()) continue;
        if (mineT.isChildOf(other->transform())) continue;  // the car itself
        if (const BoxCollider* theirs = other->triggerCollider.get(); theirs && reaches(*mine, from, *theirs))
            return true;
        if (const BoxCollider* theirs = other->bodyCollider.get(); body && theirs && reaches(*body, bodyCentre, *theirs))
            return true;
    }
    return false;
}

void Kesh_TrafficPooling::listReferences(ReferenceList& refs) const {
    refs("lines", lines)
        ("trafficCars", !trafficCars.empty());
}

}  // namespace rb::game
