#include "scenes/gameplay/lane_anchor.h"

#include "platform/core/game_object.h"
#include "platform/core/references.h"
#include "platform/core/transform.h"

namespace rb::scenes {

// The anchor only follows the body while its camera shows: that camera comes on from the lane
// the car is in now, not the one it was in when the camera was last shown.
void LaneAnchor::onEnable() { fixedUpdate(); }

void LaneAnchor::fixedUpdate() {
    if (!anchor || !body) return;
    Transform& t = anchor->transform();
    const float x = body->transform().localPosition().x;
    // Skips the write while the car holds its lane.
    if (t.localPosition().x == x) return;
    t.setLocalPosition({x, t.localPosition().y, t.localPosition().z});
}

void LaneAnchor::listReferences(ReferenceList& refs) const { refs("anchor", anchor)("body", body); }

}  // namespace rb::scenes
