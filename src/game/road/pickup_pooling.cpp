/*
 * Keeps a fixed set of pickup groups in play by moving those outside a window around the reference
 * to a lane ahead. start() sets the reference and makes the copies before the first pass, which
 * reads both; a timer then repeats that pass. A move needs a lane other than that of the last
 * group placed, so a group may have to wait for a later pass.
 */
#include "game/road/pickup_pooling.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/profile/splash.h"
#include "game/road/pickup_obj.h"
#include "game/road/pool_support.h"
#include "game/run/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace rb::game {

PickUpPooling::PickUpPooling() { bind("AnimateTraffic", &PickUpPooling::AnimateTraffic); }

void PickUpPooling::start() {
    reference = startReference(reference);
    makeSwitchedOffCopies<PickUp_Obj>(gameObject().engine(), transform(), Pick, _trafficCars);

    AnimateTraffic();
    invokeRepeating("AnimateTraffic", 0.25f, 0.25f);
}

int PickUpPooling::GenerateRandomNumber(int min, int max) { return drawDifferent(min, max, lastRandomNumber); }

void PickUpPooling::AnimateTraffic() {
    for (const Handle<PickUp_Obj>& handle : _trafficCars) {
        PickUp_Obj& group = *handle;
        const float refZ = reference->transform().position().z;
        // Groups that are off still have their last position, so they enter the road here too.
        const float z = group.transform().position().z;
        if (refZ - z > kBehind || z - refZ > kAhead) ReAlignTraffic(group);
    }
}

void PickUpPooling::ReAlignTraffic(PickUp_Obj& group) {
    Transform& t = group.transform();
    // Done before the lane draw, so switched-off pickups return even when the group is not moved.
    for (Transform* child : t.children()) child->gameObject().setActive(true);

    const int r = GenerateRandomNumber(0, static_cast<int>(lines.size()));
    randomLine = r;
    // The draw only avoids the previous number, which after a placement is a distance: after lane
    // 1 and distance 650, lane 1 can come up again.
    if (r != lastNum) {
        lastNum = r;
        GameObject& obj = group.gameObject();
        if (!obj.activeSelf()) obj.setActive(true);
        const float x = lines.at(static_cast<std::size_t>(r))->transform().position().x;
        const float y = t.position().y;
        // The draw gives 400 to 799, under kAhead, so a group just placed is inside the window.
        const float z = reference->transform().position().z + static_cast<float>(GenerateRandomNumber(400, 800));
        t.setPosition({x, y, z});
        t.setRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    } else if (Splash::Instance().mode == Splash::Mode::TwoWay) {
        // Stays where it is; the next pass draws again.
        group.gameObject().setActive(false);
    }
}

void PickUpPooling::listReferences(ReferenceList& refs) const {
    refs("lines", lines)
        ("Pick", !Pick.empty());
}

}  // namespace rb::game
