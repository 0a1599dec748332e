/*
 * Each physics step copies the body's local x to the anchor, a valid copy because both share a
 * parent.
 */
#include "scenes/gameplay/lane_anchor.h"

#include "platform/core/game_object.h"
#include "platform/core/references.h"
#include "platform/core/transform.h"

namespace rb::scenes {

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
