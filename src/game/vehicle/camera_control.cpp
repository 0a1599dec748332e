#include "game/vehicle/camera_control.h"

#include <cmath>

#include "game/vehicle/my_player.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rb::game {

void CameraControl::start() {
    atachedVehicle = GameObject::findWithTag("Player");
    controller = MyPlayer::Instance;
}

namespace {
float pullAt(float speed) { return speed >= 70.f ? std::abs(speed) / 150.f - 0.85f : 0.45f; }
}  // namespace

// While another camera showed, this one stood where it was left, however far behind the car now
// is: pulled from there, its first frame would look from that old spot and the next steps would
// swing past the car and back. It comes on where following all along would have put it: a car
// going steadily down the road leaves it one step's travel over (1 - pull) behind the anchor.
void CameraControl::onEnable() {
    if (cameralocations.empty() || !cameralocations.front()) return;
    glm::vec3 p = cameralocations.front()->transform().position();
    const MyPlayer* car = controller ? controller.get() : MyPlayer::Instance.get();
    if (car) {
        smoothtime = pullAt(car->speed);
        p.z -= car->speed * Time::fixedDeltaTime() / (1.f - smoothtime);
    }
    transform().setPosition(p);
}

void CameraControl::fixedUpdate() {
    const glm::vec3 anchor = cameralocations.at(0)->transform().position();
    const glm::vec3 own = transform().position();
    const float s = smoothtime;
    transform().setPosition(anchor * (1.f - s) + own * s);

    const float speed = controller->speed;
    smoothtime = pullAt(speed);
}

void CameraControl::listReferences(ReferenceList& refs) const {
    refs("cameralocations", cameralocations)
        ("CameraFolder", CameraFolder);
}

}  // namespace rb::game
