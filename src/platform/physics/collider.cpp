/*
 * Ties a collider's life cycle to the physics world and answers geometric queries from the
 * transform alone. Enabling, disabling and destroying reach the world as joined, left and gone,
 * while a new shape or trigger flag only queues the collider for the world's next step. bounds()
 * and closestPoint() read the current transform, so their answers hold between steps too.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rb {

bool Bounds::contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::intersects(const Bounds& o) const {
    const glm::vec3 d = glm::abs(center - o.center), r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
}

Transform& Collision::transform() const { return gameObject->transform(); }

Collider::Collider()
    : shape_(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f))),
      relPose_(std::make_unique<btTransform>(btTransform::getIdentity())) {
    physicsRole_ = PhysicsRole::Collider;
    // The world gets from a compound's child shape back to its collider through this pointer.
    shape_->setUserPointer(this);
}

Collider::~Collider() {
    if (world_) world_->colliderGone(*this);
}

void Collider::onEnable() {
    // The world is picked at the first enable that finds one and kept until the collider or the
    // world goes.
    if (!world_) world_ = PhysicsWorld::currentOrNull();
    if (world_) world_->colliderJoined(*this);
}

void Collider::onDisable() { leaveWorld(); }

void Collider::onDestroy() {
    if (world_) world_->colliderGone(*this);
}

void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    if (world_ && participating_) world_->queue(*this);
}

void Collider::shapeChanged() {
    shapeDirty_ = true;
    if (world_ && participating_) world_->queue(*this);
}

void Collider::leaveWorld() {
    if (world_) world_->colliderLeft(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const glm::mat4& m = transform().localToWorld();
    const glm::vec3 half = localSize() * 0.5f;
    Bounds b;
    b.center = glm::vec3(m * glm::vec4(localCenter(), 1.f));
    // Each local half axis adds its absolute world components: half sizes of 1 turned 45 degrees
    // about y reach 0.707 + 0.707 = 1.414 along x and z.
    for (int axis = 0; axis < 3; ++axis) b.extents += glm::abs(glm::vec3(m[axis]) * half[axis]);
    return b;
}

glm::vec3 Collider::closestPoint(const glm::vec3& p) const {
    const glm::mat4& m = transform().localToWorld();
    const glm::vec3 c = localCenter(), half = glm::abs(localSize()) * 0.5f;
    // A transform flattened by a zero scale has no inverse, so the centre is the answer.
    if (std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) return glm::vec3(m * glm::vec4(c, 1.f));
    // Clamping in local space is exact for a box under rotation and axis scale.
    const glm::vec3 local = glm::vec3(glm::inverse(m) * glm::vec4(p, 1.f));
    const glm::vec3 clamped = glm::clamp(local, c - half, c + half);
    if (clamped == local) return p;
    return glm::vec3(m * glm::vec4(clamped, 1.f));
}

}  // namespace rb
