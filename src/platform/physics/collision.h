#pragma once
// What a collision callback is told. Valid only during the callback: the contact list lives in the
// physics world's per-step buffers.
#include <span>

#include <glm/glm.hpp>

namespace rb {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.f};   // world position, midway between the two surfaces
    glm::vec3 normal{0.f};  // unit, pointing from the other collider towards ours
    float separation = 0.f; // negative while the two overlap
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the rigidbody the other collider belongs to; null when static
    GameObject* gameObject = nullptr;  // the other collider's own object (not its rigidbody's)
    Collider* thisCollider = nullptr;  // our side; a child's collider when we are its rigidbody's object
    glm::vec3 relativeVelocity{0.f};   // the other body's velocity minus ours, as they met
    std::span<const ContactPoint> contacts;

    Transform& transform() const;  // of gameObject
};

}  // namespace rb
