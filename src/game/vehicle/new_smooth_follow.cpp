#include "game/vehicle/new_smooth_follow.h"

#include <algorithm>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rb::game {
namespace {

// Critically damped spring toward `target` without a speed limit; `vel` carries its state.
glm::vec3 smoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& vel, float smoothTime,
                     float dt) {
    if (dt <= 0.f) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * decay;
    glm::vec3 out = target + (change + temp) * decay;
    // Never pass the target: stop on it instead of swinging back.
    if (glm::dot(target - current, out - target) > 0.f) {
        out = target;
        vel = (out - target) / dt;
    }
    return out;
}

// Rotation whose forward (+z) points along `dir` with the world up kept up.
glm::quat lookRotation(const glm::vec3& dir) {
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up(0.f, 1.f, 0.f);
    if (std::abs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

}  // namespace

void NewSmoothFollow::start() { Target = GameObject::findWithTag("body"); }

void NewSmoothFollow::lateUpdate() {
    const Transform& t = Target->transform();
    const glm::vec3 goal = t.transformPoint({0.f, 20.f, -30.f});
    transform().setPosition(smoothDamp(transform().position(), goal, velocity, SmoothTime, Time::deltaTime()));
    const glm::vec3 toTarget = t.position() - transform().position();
    if (glm::dot(toTarget, toTarget) > 1e-12f) transform().setRotation(lookRotation(toTarget));
}

}  // namespace rb::game
