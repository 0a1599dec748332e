/*
 * Scales the step by the frame's duration, so the distance covered does not depend on the frame
 * rate.
 */
#include "game/vehicle/move_forward.h"

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rb::game {

void MoveForward::update() {
    transform().translate(glm::vec3(0.f, 0.f, static_cast<float>(speed) * Time::deltaTime()));
}

}  // namespace rb::game
