/*
 * Cameras join one shared list when enabled and leave it when disabled; the lookups scan it front
 * to back, so its order settles ties.
 */
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/game_object.h"

namespace rb {
namespace {
std::vector<Camera*> gCameras;
}

Camera* Camera::main() {
    for (Camera* c : gCameras)
        if (c->gameObject().compareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::verticalFovFor(float aspect) const {
    const float fov = std::clamp(fieldOfView, 1.f, 179.f);
    constexpr float kNarrowest = 4.f / 3.f;
    // The negated test also catches a NaN aspect, which, like zero or less, returns the clamped
    // angle.
    if (!(aspect > 0.f) || aspect >= kNarrowest) return fov;
    // Half-angle tangents scale with the view's extent: 60 degrees at aspect 1 gives 0.577 * 4/3 =
    // 0.770, about 75 degrees.
    const float halfTan = std::tan(glm::radians(fov * 0.5f)) * kNarrowest / aspect;
    return std::min(glm::degrees(2.f * std::atan(halfTan)), 179.f);
}

Camera* Camera::drawn() {
    Camera* best = nullptr;
    for (Camera* c : gCameras)
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

const std::vector<Camera*>& Camera::allCameras() { return gCameras; }

void Camera::onEnable() { gCameras.push_back(this); }
void Camera::onDisable() { std::erase(gCameras, this); }

}  // namespace rb
