#include "game/vehicle/camera_follow2.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "game/vehicle/my_player.h"
#include "platform/core/same_bits.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/animator.h"
#include "platform/store/prefs.h"

namespace rb::game {
namespace {

// Normalised linear blend along the shorter arc.
glm::quat nlerp(const glm::quat& a, glm::quat b, float t) {
    // A quaternion and its negative are the same rotation; flipping one keeps the blend from going
    // the long way round.
    if (glm::dot(a, b) < 0.f) b = -b;
    const float f = std::clamp(t, 0.f, 1.f);
    return glm::normalize(a * (1.f - f) + b * f);
}

}  // namespace

glm::quat CameraFollow2::turn(const glm::quat& from, const glm::quat& to, float t) {
    // Settled behind a car running straight, the camera meets the same blend frame after frame.
    Blend& k = blend_;
    if (!k.valid || !sameBits(from, k.from) || !sameBits(to, k.to) || !sameBits(t, k.t)) {
        k.result = nlerp(from, to, t);
        k.from = from;
        k.to = to;
        k.t = t;
        k.valid = true;
    }
    return k.result;
}

CameraFollow2::CameraFollow2() { bind("RemoveAnimator", &CameraFollow2::RemoveAnimator); }

void CameraFollow2::awake() { instance = this; }

void CameraFollow2::start() {
    targetObj = GameObject::findWithTag("Campos1");
    target = targetObj;
    // A missing preference also reads as 0, so a new profile gets the opening move. The Animator
    // is required in this case alone.
    if (Prefs::current().getInt("cameraCounter", 0) == 0) {
        Animator* opening = targetObj->getComponent<Animator>();
        if (!opening) throw MissingReference("There is no Animator attached to \"" + targetObj->name() + "\".");
        opening->setEnabled(true);
        invoke("RemoveAnimator", 3.f);
    }
}

void CameraFollow2::RemoveAnimator() {
    if (Animator* a = targetObj->getComponent<Animator>()) a->setEnabled(false);
}

void CameraFollow2::lateUpdate() {
    const Transform& t = target->transform();
    Transform& self = transform();
    if (MyPlayer::Instance->isBreakPress || !followBehind) {
        self.setPosition(t.position());
        return;
    }
    // The blend reads no position, so both are written at once: one walk down the camera's rig.
    self.setPositionAndRotation(t.position(), turn(self.rotation(), t.rotation(), rotationDamping * Time::deltaTime()));
}

}  // namespace rb::game
