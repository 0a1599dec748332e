/*
 * Each physics step moves the camera to a weighted mix of the anchor and its own position, then
 * works out the weight for the following step, so a change of speed acts one step later.
 */
#include "game/vehicle/camera_control.h"

#include <cmath>

#include "game/vehicle/my_player.h"
#include "platform/core/transform.h"

namespace rb::game {

void CameraControl::start() {
    atachedVehicle = GameObject::findWithTag("Player");
    controller = MyPlayer::Instance;
}

void CameraControl::fixedUpdate() {
    const glm::vec3 anchor = cameralocations.at(0)->transform().position();
    const glm::vec3 own = transform().position();
    const float s = smoothtime;
    transform().setPosition(anchor * (1.f - s) + own * s);

    const float speed = controller->speed;
    // At 70 the share is about -0.38, which carries the camera past the anchor; at 127.5 it is 0,
    // exactly on it; at 150 it is 0.15.
    smoothtime = speed >= 70.f ? std::abs(speed) / 150.f - 0.85f : 0.45f;
}

void CameraControl::listReferences(ReferenceList& refs) const {
    refs("cameralocations", cameralocations)
        ("CameraFolder", CameraFolder);
}

}  // namespace rb::game
