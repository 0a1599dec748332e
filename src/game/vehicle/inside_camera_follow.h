#pragma once
// Rides on its target and turns with it by a spherical blend, holding still while the player
// brakes.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class InsideCameraFollow : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> target;
    bool followBehind = true;
    float rotationDamping = 0.f;
    // Kept for the scene's sake; the follow law does not use them.
    float distance = 3.f;
    float height = 3.f;
    float damping = 5.f;
    bool smoothRotation = true;

    void onEnable() override;
    void lateUpdate() override;
};

}  // namespace rb::game
