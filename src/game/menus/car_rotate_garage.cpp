/*
 * Moves a rig on a level circle around its target. update() feeds the self-rotation into
 * velocityX, and lateUpdate() adds the drag, turns the speed into an angle, places the rig and
 * lets the speed decay. The pointer handlers only open and close the gate for drag input, so a
 * turn runs on after release until it has decayed.
 */
#include "game/menus/car_rotate_garage.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"

namespace rb::game {

// Only one turn is taken off: 370 becomes 10, but 730 becomes 370 and is then left to the clamp.
float Car_Rotate_Garage::ClampAngle(float angle, float min, float max) {
    if (angle < -360.f) angle += 360.f;
    if (angle > 360.f) angle -= 360.f;
    return std::clamp(angle, min, max);
}

void Car_Rotate_Garage::start() {
    autoRotateValue = 1.f;
    const glm::vec3 e = transform().eulerAngles();
    rotationYAxis = e.y;
    rotationXAxis = e.x;
    // Added to the constraints already set on the body, which stay in force.
    if (Rigidbody* rb = gameObject().getComponent<Rigidbody>()) rb->setConstraints(rb->constraints() | Constraints::FreezeRotation);
}

void Car_Rotate_Garage::update() {
    // Balanced by the decay in lateUpdate(), this settles near autoRotateSpeed / smoothTime: 1 / 2
    // gives about 0.5 degrees per 60 Hz frame. The sign is refreshed afterwards, so a change of
    // autoRotateReverse counts from the next frame.
    if (autoRotateOn) velocityX += autoRotateSpeed * autoRotateValue * Time::deltaTime();
    autoRotateValue = autoRotateReverse ? -1.f : 1.f;
}

void Car_Rotate_Garage::lateUpdate() {
    GameObject* t = target.get();
    if (!t) {
        Log::warning("Orbit Camera - No Target Set");
        return;
    }
    if (shouldRotateObject) {
        pointer_x = Input::getAxis("Mouse X");
        pointer_y = Input::getAxis("Mouse Y");
        // A finger's movement wins; the mouse arrives as the first touch while its button is held.
        const bool held = Input::touchCount() > 0;
        if (held) {
            const glm::vec2 d = Input::getTouch(0).deltaPosition;
            pointer_x = d.x;
            pointer_y = d.y;
            // With xSpeed 1, a movement of 50 adds 50 * 0.04 = 2 to the speed, which the clamp
            // below holds within maxVelocityX either way.
            velocityX += xSpeed * pointer_x * 0.04f;
            velocityY += ySpeed * pointer_y * 0.02f;
            velocityX = std::clamp(velocityX, -maxVelocityX, maxVelocityX);
        }
    }
    // Turn speeds are degrees per 60 Hz frame: a frame turns by its share of those frames.
    const float n = Time::tuningFrames();
    rotationYAxis += velocityX * n;
    // Both limits are 0, so the pitch ends at 0 whatever velocityY holds.
    rotationXAxis = ClampAngle(rotationXAxis - velocityY * n, 0.f, 0.f);
    const glm::quat rotation = Transform::euler({0.f, rotationYAxis, 0.f});
    distance = std::clamp(distance - 5.f * Input::getAxis("Mouse ScrollWheel"), distanceMin, distanceMax);
    transform().setRotation(rotation);
    transform().setPosition(t->transform().position() + rotation * glm::vec3(0.f, 0.f, -distance));
    // At 0.02 s and smoothTime 2 a frame takes off 4% of the speed. The upper limit of 1 makes a
    // very long frame stop the turn instead of reversing it.
    const float decay = std::clamp(Time::deltaTime() * smoothTime, 0.f, 1.f);
    velocityX -= velocityX * decay;
    velocityY -= velocityY * decay;
}

void Car_Rotate_Garage::OnPointerDown() {
    Log::info("onpointer down");
    shouldRotateObject = true;
}

void Car_Rotate_Garage::OnPointerUP() {
    Log::info("onpointer up");
    shouldRotateObject = false;
}

void Car_Rotate_Garage::listReferences(ReferenceList& refs) const {
    refs("target", target);
}

}  // namespace rb::game
