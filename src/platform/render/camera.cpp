/*
 * Enabling appends a camera to one process-wide list and disabling erases it; main() takes the
 * first match in that order, drawn() compares depths.
 */
#include "platform/render/camera.h"

#include <algorithm>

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

Camera* Camera::drawn() {
    Camera* best = nullptr;
    // For depths 0, 1, 1 this ends on the third.
    for (Camera* c : gCameras)
        if (!best || c->depth >= best->depth) best = c;
    return best;
}

const std::vector<Camera*>& Camera::allCameras() { return gCameras; }

void Camera::onEnable() { gCameras.push_back(this); }
void Camera::onDisable() { std::erase(gCameras, this); }

}  // namespace rb
