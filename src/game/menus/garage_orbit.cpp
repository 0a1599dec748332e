/*
 * Turns finger movement into turn speeds, adds those to yaw and pitch, and places the camera from
 * the angles and an eased distance. The speeds outlast the touch and fade, so the view coasts
 * after the finger lifts. start() sets the opening view and onDisable() stores the last one.
 */
#include "game/menus/garage_orbit.h"

#include <algorithm>

#include "game/menus/car_rotate_garage.h"
#include "game/menus/pinch_zoom.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"

namespace rb::game {

float garageOrbit::ClampAngle(float angle, float min, float max) { return Car_Rotate_Garage::ClampAngle(angle, min, max); }

void garageOrbit::start() {
    tDistance = 10.f;
    rotationYAxis = 0.f;
    rotationXAxis = 20.f;
}

void garageOrbit::lateUpdate() {
    if (!enorbit || !target) return;
    if (Input::touchCount() == 1 && Input::getTouch(0).phase == TouchPhase::Moved) {
        const glm::vec2 d = Input::getTouch(0).deltaPosition;
        velocityX += d.x * 0.01f;
        velocityY += d.y * 0.01f;
    }
    // Turn speeds are degrees per 60 Hz frame: a frame turns by its share of those frames.
    const float n = Time::tuningFrames();
    rotationYAxis += velocityX * n;
    rotationXAxis = ClampAngle(rotationXAxis - velocityY * n, yMinLimit, yMaxLimit);
    const glm::quat rotation = Transform::euler({rotationXAxis, rotationYAxis, 0.f});
    // Spreading two fingers brings the camera closer.
    tDistance = std::clamp(tDistance - 0.05f * touchZoom->touchWhell, distanceMin, distanceMax);
    const float dt = Time::deltaTime();
    // At dt 0.02 a tenth of the gap closes. From dt 0.2 up the clamp lands exactly on tDistance,
    // where a larger factor would overshoot.
    distance += (tDistance - distance) * std::clamp(dt * 5.f, 0.f, 1.f);
    transform().setLocalRotation(rotation);
    // The pivot is the parent's origin. The position of target is not read: it only has to be set.
    transform().setLocalPosition(rotation * glm::vec3(0.f, 0.f, -distance));
    const float decay = std::clamp(dt * smoothTime, 0.f, 1.f);
    velocityX -= velocityX * decay;
    velocityY -= velocityY * decay;
}

void garageOrbit::onDisable() {
    Prefs& p = Prefs::current();
    p.setFloat("rotationYAxis", rotationYAxis);
    p.setFloat("rotationXAxis", rotationXAxis);
    p.setFloat("distance", tDistance);
}

void garageOrbit::listReferences(ReferenceList& refs) const {
    refs("target", target)("touchZoom", touchZoom);
}

}  // namespace rb::game
