#pragma once
// Conversions between GLM and Bullet; private to the physics layer.
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb::bt {

inline btVector3 vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion quat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat quat(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform pose(const glm::vec3& p, const glm::quat& q) { return btTransform(quat(q), vec(p)); }

// What a Bullet object's user index says its user pointer is.
enum UserKind : int { kNone = 0, kCollider = 1, kRigidbody = 2 };

}  // namespace rb::bt
