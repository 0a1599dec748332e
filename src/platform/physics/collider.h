#pragma once
// Base of the colliders. A collider with a rigidbody on its own object or above it moves with that
// body (a trigger follows it, a solid one becomes part of its compound shape); one without is
// static and follows its transform whenever game code moves it.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"

class btBoxShape;
class btCollisionObject;
class btTransform;

namespace rb {

class PhysicsWorld;
class Rigidbody;

// An axis-aligned box in world space.
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};  // half the size

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.f; }
    bool contains(const glm::vec3& p) const;
    bool intersects(const Bounds& o) const;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);

    // The rigidbody this collider moves with: the nearest one on its object or above it.
    Rigidbody* attachedRigidbody() const;

    // World-space queries from the current transforms; they do not need a physics step.
    Bounds bounds() const;
    // The point of this collider nearest to p; p itself when p lies inside.
    glm::vec3 closestPoint(const glm::vec3& p) const;

    // Whether the physics world simulates this collider right now.
    bool inWorld() const { return participating_; }

    // The shape, as a box in the object's local space (before the transform's scale).
    virtual glm::vec3 localCenter() const = 0;
    virtual glm::vec3 localSize() const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Subclasses call this when their shape changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    void leaveWorld();

    PhysicsWorld* world_ = nullptr;
    std::uint32_t serial_ = 0;  // stable order for pairs and events
    bool isTrigger_ = false;
    bool participating_ = false;

    // Bullet side, kept by the world.
    std::unique_ptr<btBoxShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static colliders and all triggers
    bool objectInWorld_ = false;
    Rigidbody* attached_ = nullptr;
    bool attachedValid_ = false;  // attachment decided since the last structural change
    std::uint32_t seenEpoch_ = 0;
    bool synced_ = false;
    bool queued_ = false;  // on the world's list of colliders to look at before the next step
    bool moved_ = false;   // its transform moved since it was last synced
    int syncedLayer_ = 0;
    bool syncedTrigger_ = false;
    bool shapeDirty_ = true;
    glm::vec3 halfExtents_{0.5f};
    // Pose relative to the attached rigidbody's origin, scale applied; also as Bullet's transform,
    // which a trigger following its body needs every step.
    glm::vec3 relPos_{0.f};
    glm::quat relRot_{1.f, 0.f, 0.f, 0.f};
    std::unique_ptr<btTransform> relPose_;
};

}  // namespace rb
