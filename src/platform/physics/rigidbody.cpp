/*
 * Carries mass, constraint, velocity and force settings over to a Bullet body the component owns,
 * while PhysicsWorld does the stepping. Changes to mass, gravity or kinematic state are pushed by
 * applyMassProps(), and constraints by applyFactors(). The velocity setters mask frozen axes and
 * cap spin, so other methods write through them to keep those limits. While the body is kinematic
 * its velocities live in held fields, and getters and setters switch to these.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/bullet_glue.h"
#include "platform/physics/physics_world.h"

namespace rb {

Rigidbody::Rigidbody()
    : compound_(std::make_unique<btCompoundShape>()),
      body_(std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(1.f, nullptr, compound_.get(), btVector3(1, 1, 1)))) {
    physicsRole_ = PhysicsRole::Rigidbody;
    body_->setUserPointer(this);
    body_->setUserIndex(bt::kRigidbody);
    // Gravity is ours to set per body (useGravity); gyroscopic terms would turn frozen axes.
    body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body_->setDamping(0.f, 0.f);  // drag is applied by the world, for any drag value
    applyMassProps();
    applyFactors();
}

// Tells the world before the members are destroyed, while the Bullet body and its shape still
// exist.
Rigidbody::~Rigidbody() {
    if (world_) world_->rigidbodyGone(*this);
}

void Rigidbody::onEnable() {
    if (!world_) world_ = PhysicsWorld::currentOrNull();
    if (world_) world_->rigidbodyJoined(*this);
}

void Rigidbody::onDisable() { leaveWorld(); }

void Rigidbody::onDestroy() {
    if (world_) world_->rigidbodyGone(*this);
}

void Rigidbody::leaveWorld() {
    if (world_) world_->rigidbodyLeft(*this);
}

bool Rigidbody::simulated() const { return participating_ && world_ != nullptr; }

bool Rigidbody::stepPoses(Pose& before, Pose& after) const {
    if (!posesKept_ || !simulated() || !synced_ || moved_) return false;
    before = poseBefore_;
    after = poseAfter_;
    return true;
}

void Rigidbody::applyMassProps() {
    // Read before setMassProps() and written back after it, because Bullet changes the static flag
    // itself according to the mass.
    int flags = body_->getCollisionFlags();
    if (kinematic_) {
        body_->setMassProps(0.f, btVector3(0, 0, 0));
        // Mass 0 marks the body static; a kinematic one must stay in the moving set.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // An empty compound has no shape to compute from, so a cube stands in: a mass of 6 gives 1
        // about each axis.
        btVector3 inertia(0, 0, 0);
        if (compound_->getNumChildShapes() > 0)
            compound_->calculateLocalInertia(mass_, inertia);
        else
            inertia.setValue(mass_ / 6.f, mass_ / 6.f, mass_ / 6.f);  // a unit cube
        body_->setMassProps(mass_, inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    const glm::vec3 g = useGravity_ ? (world_ ? world_->gravity() : glm::vec3(0, -9.81f, 0)) : glm::vec3(0.f);
    body_->setGravity(bt::vec(g));
}

// FreezePositionY gives a linear factor of (1, 0, 1), so a velocity of (3, 4, 0) becomes (3, 0, 0)
// at once. Held velocities are masked too, or the frozen axis would move again when the body turns
// dynamic.
void Rigidbody::applyFactors() {
    linearFactor_ = {any(constraints_ & Constraints::FreezePositionX) ? 0.f : 1.f,
                     any(constraints_ & Constraints::FreezePositionY) ? 0.f : 1.f,
                     any(constraints_ & Constraints::FreezePositionZ) ? 0.f : 1.f};
    angularFactor_ = {any(constraints_ & Constraints::FreezeRotationX) ? 0.f : 1.f,
                      any(constraints_ & Constraints::FreezeRotationY) ? 0.f : 1.f,
                      any(constraints_ & Constraints::FreezeRotationZ) ? 0.f : 1.f};
    body_->setLinearFactor(bt::vec(linearFactor()));
    body_->setAngularFactor(bt::vec(angularFactor()));
    if (!kinematic_) {
        body_->setLinearVelocity(bt::vec(bt::vec(body_->getLinearVelocity()) * linearFactor()));
        body_->setAngularVelocity(bt::vec(bt::vec(body_->getAngularVelocity()) * angularFactor()));
    }
    heldVelocity_ *= linearFactor();
    heldAngularVelocity_ *= angularFactor();
}

void Rigidbody::setMass(float m) {
    // Bullet takes mass 0 for a static body, so zero and negative values become a tiny mass.
    mass_ = std::max(m, 1e-7f);
    applyMassProps();
}

void Rigidbody::setMaxAngularVelocity(float w) {
    maxAngularVelocity_ = std::max(w, 0.f);
    setAngularVelocity(angularVelocity());
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    applyMassProps();
}

void Rigidbody::setConstraints(Constraints c) {
    constraints_ = c;
    applyFactors();
}

void Rigidbody::setIsKinematic(bool on) {
    // A repeated call with true would otherwise overwrite the held velocities with what Bullet has
    // for the kinematic motion.
    if (on == kinematic_) return;
    if (on) {
        heldVelocity_ = bt::vec(body_->getLinearVelocity());
        heldAngularVelocity_ = bt::vec(body_->getAngularVelocity());
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
        // Measure the kinematic motion from where the body is now.
        body_->setInterpolationWorldTransform(body_->getWorldTransform());
    }
    kinematic_ = on;
    applyMassProps();
    if (!on) {
        // Replaces what Bullet measured from the kinematic motion by the held velocity, including
        // changes setVelocity() made meanwhile.
        body_->setLinearVelocity(bt::vec(heldVelocity_));
        body_->setAngularVelocity(bt::vec(heldAngularVelocity_));
    }
}

glm::vec3 Rigidbody::velocity() const {
    return kinematic_ ? heldVelocity_ : bt::vec(body_->getLinearVelocity());
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    const glm::vec3 masked = v * linearFactor();
    if (kinematic_)
        heldVelocity_ = masked;
    else
        body_->setLinearVelocity(bt::vec(masked));
}

// Dividing by 1 + drag * dt never reverses the motion: drag 100 with a step of 0.02 gives a factor
// of 1/3, where 1 - drag * dt would give -1. stepVelocity_ is taken last, so it includes drag and
// masking.
void Rigidbody::applyDrag(float dt) {
    const glm::vec3 v = bt::vec(body_->getLinearVelocity()) * (1.f / (1.f + drag_ * dt));
    const glm::vec3 w = bt::vec(body_->getAngularVelocity()) * (1.f / (1.f + angularDrag_ * dt));
    setVelocity(v);
    setAngularVelocity(w);
    stepVelocity_ = velocity();
}

// Not a no-op: the setters mask and cap what the solver left in Bullet.
void Rigidbody::holdLimits() {
    setVelocity(velocity());
    setAngularVelocity(angularVelocity());
}

glm::vec3 Rigidbody::angularVelocity() const {
    return kinematic_ ? heldAngularVelocity_ : bt::vec(body_->getAngularVelocity());
}

// Frozen axes are masked first, so they use up none of the cap. The whole vector is scaled to keep
// its axis: with a cap of 7, (6, 0, 8) of length 10 becomes (4.2, 0, 5.6).
void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    glm::vec3 masked = w * angularFactor();
    // No spin (a frozen or resting body, every step) is under any cap without its square root.
    if (masked != glm::vec3(0.f)) {
        const float len = glm::length(masked);
        if (len > maxAngularVelocity_) masked *= maxAngularVelocity_ / len;
    }
    if (kinematic_)
        heldAngularVelocity_ = masked;
    else
        body_->setAngularVelocity(bt::vec(masked));
}

// Force and Acceleration gather in Bullet until the step; the other two change the velocity now.
// Acceleration is multiplied by the mass Bullet divides by: 3 on a mass of 2 is a force of 6.
void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    if (kinematic_ || !simulated()) return;
    switch (mode) {
        case ForceMode::Force: body_->applyCentralForce(bt::vec(f)); break;
        case ForceMode::Acceleration: body_->applyCentralForce(bt::vec(f * mass_)); break;
        case ForceMode::Impulse: body_->applyCentralImpulse(bt::vec(f)); break;
        case ForceMode::VelocityChange: setVelocity(velocity() + f); break;
    }
}

void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (kinematic_ || !simulated()) return;
    switch (mode) {
        case ForceMode::Force: body_->applyTorque(bt::vec(t)); break;
        // One fixed step of angular acceleration, given now: the same as over the next step.
        case ForceMode::Acceleration: setAngularVelocity(angularVelocity() + t * Time::fixedDeltaTime()); break;
        case ForceMode::Impulse:
            body_->updateInertiaTensor();  // the body may have been turned since the last step
            body_->applyTorqueImpulse(bt::vec(t));
            // The impulse went straight into Bullet, past the cap, so the result is written back
            // through it.
            setAngularVelocity(angularVelocity());
            break;
        case ForceMode::VelocityChange: setAngularVelocity(angularVelocity() + t); break;
    }
}

glm::vec3 Rigidbody::position() const { return moveToPosition_ ? movePosition_ : transform().position(); }

glm::quat Rigidbody::rotation() const { return moveToRotation_ ? moveRotation_ : transform().rotation(); }

void Rigidbody::setPosition(const glm::vec3& p) {
    // Drops a pending move, which would otherwise still be reported by position() and carried out;
    // a pending rotation stays.
    moveToPosition_ = false;
    transform().setPosition(p);
}

void Rigidbody::setRotation(const glm::quat& q) {
    moveToRotation_ = false;
    transform().setRotation(q);
}

void Rigidbody::movePosition(const glm::vec3& p) {
    moveToPosition_ = true;
    movePosition_ = p;
}

void Rigidbody::moveRotation(const glm::quat& q) {
    moveToRotation_ = true;
    moveRotation_ = glm::normalize(q);
}

}  // namespace rb
