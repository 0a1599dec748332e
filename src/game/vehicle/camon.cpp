#include "game/vehicle/camon.h"

namespace rb::game {

void camon::onEnable() { scene_cam->setActive(true); }

// Also runs while the scene is torn down, when the other camera may already be gone.
void camon::onDisable() {
    if (scene_cam) scene_cam->setActive(false);
}

void camon::listReferences(ReferenceList& refs) const {
    refs("scene_cam", scene_cam);
}

}  // namespace rb::game
