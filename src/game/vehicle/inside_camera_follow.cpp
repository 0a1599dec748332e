#include "game/vehicle/inside_camera_follow.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "game/vehicle/my_player.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rb::game {

// Switched on by the camera button in a frame step, the camera is drawn before its first late
// step: from wherever it was left, the cockpit view would open on a frame of grass and sky.
void InsideCameraFollow::onEnable() {
    if (target) transform().setPosition(target->transform().position());
}

void InsideCameraFollow::lateUpdate() {
    const Transform& t = target->transform();
    transform().setPosition(t.position());
    if (MyPlayer::Instance->isBreakPress || !followBehind) return;
    // A damping of 10 over 0.02 seconds turns a fifth of the remaining way; the clamp stops a long
    // frame from overshooting.
    const float f = std::clamp(rotationDamping * Time::deltaTime(), 0.f, 1.f);
    transform().setRotation(glm::slerp(transform().rotation(), t.rotation(), f));
}

void InsideCameraFollow::listReferences(ReferenceList& refs) const {
    refs("target", target);
}

}  // namespace rb::game
