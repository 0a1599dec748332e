#pragma once
// A body's world pose, and drawing between two of them. Bodies move in fixed steps that do not
// fall on every frame; drawn where the last step left them, they stand still on the frames
// without a step and the picture stutters. The renderer instead draws each body part of the way
// from its pose before the last step to its pose after it, as far as time has run past that step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

struct Pose {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// `alpha` (0 to 1) of the way from `from` to `to`: positions in a line, rotations along the
// shorter arc.
inline Pose blend(const Pose& from, const Pose& to, float alpha) {
    const float a = glm::clamp(alpha, 0.f, 1.f);
    return {glm::mix(from.position, to.position, a), glm::normalize(glm::slerp(from.rotation, to.rotation, a))};
}

inline glm::mat4 poseMatrix(const Pose& p) {
    glm::mat4 m = glm::mat4_cast(p.rotation);
    m[3] = glm::vec4(p.position, 1.f);
    return m;
}

// What moves anything carried by a body from where the body is (`after`) to where it is drawn:
// blend(before, after, alpha) * after⁻¹, a rigid motion; identity at alpha 1.
inline glm::mat4 drawnOffset(const Pose& before, const Pose& after, float alpha) {
    const glm::quat inv = glm::conjugate(after.rotation);
    glm::mat4 undo = glm::mat4_cast(inv);
    undo[3] = glm::vec4(inv * -after.position, 1.f);
    return poseMatrix(blend(before, after, alpha)) * undo;
}

}  // namespace rb
