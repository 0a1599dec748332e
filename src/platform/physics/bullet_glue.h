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

// a * b, as Bullet's own (scalar) product works it out but four lanes at a time: each element of
// the basis is the same three products summed in the same order, so the result is the same to the
// bit. Trigger poses are composed like this for every car in every step.
inline btTransform compose(const btTransform& a, const btTransform& b) {
    using Lanes = float __attribute__((vector_size(16)));
    const btMatrix3x3& ab = a.getBasis();
    const btMatrix3x3& bb = b.getBasis();
    Lanes rows[3];
    for (int k = 0; k < 3; ++k) __builtin_memcpy(&rows[k], bb[k].m_floats, sizeof(Lanes));
    btMatrix3x3 basis;
    for (int i = 0; i < 3; ++i) {
        const Lanes r = rows[0] * ab[i].x() + rows[1] * ab[i].y() + rows[2] * ab[i].z();
        basis[i].setValue(r[0], r[1], r[2]);
    }
    return btTransform(basis, a(b.getOrigin()));
}

// What a Bullet object's user index says its user pointer is.
enum UserKind : int { kNone = 0, kCollider = 1, kRigidbody = 2 };

}  // namespace rb::bt
