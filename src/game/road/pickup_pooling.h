#pragma once
// The lane pickups pool: groups of coins and boosters recycled ahead of the player's view.
#include "platform/core/references.h"
#include <vector>

#include "game/road/pickups.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class PickUp_Obj;

class PickUpPooling : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    // The camera object the pool measures behind and ahead from; the run controller points it at
    // whichever camera is shown. A handle rather than a Transform pointer so that a destroyed
    // camera reads as missing instead of dangling: use reference->transform().
    Handle<GameObject> reference;
    std::vector<Handle<GameObject>> lines;  // lane markers; a lane is its marker's world x
    std::vector<PickUps> Pick;              // group templates and their copy counts

    std::vector<Handle<PickUp_Obj>> _trafficCars;  // the groups, in creation order
    int lastNum = 0;     // lane of the last group actually placed
    int randomLine = 0;  // lane drawn in the current placement
    // Kept apart from the traffic pool's so that the two draws do not steer each other.
    static inline int lastRandomNumber = 0;

    // Window of the road a group may stay in, measured from the reference along z.
    static constexpr float kBehind = 130.f;
    static constexpr float kAhead = 800.f;

    PickUpPooling();

    void start() override;

    // A number in [min, max) other than the previous one drawn; stored as the new previous one.
    static int GenerateRandomNumber(int min, int max);

    // Every 0.25 s: places each group that has left the window.
    void AnimateTraffic();
    // Brings the group's pickups back and moves it to a fresh lane ahead.
    void ReAlignTraffic(PickUp_Obj& group);
};

}  // namespace rb::game
