/*
 * The offset is taken in the target's own space, so the camera swings round as the target turns;
 * without followBehind it sits on the target itself.
 */
#include "game/vehicle/camera_follow.h"

#include "platform/core/transform.h"

namespace rb::game {

void CameraFollow::lateUpdate() {
    const Transform& t = target->transform();
    transform().setPosition(followBehind ? t.transformPoint({0.f, height, -distance}) : t.position());
}

void CameraFollow::listReferences(ReferenceList& refs) const {
    refs("target", target);
}

}  // namespace rb::game
