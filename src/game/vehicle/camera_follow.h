#pragma once
// Sits at a fixed point behind and above its target; leaves its rotation alone.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class CameraFollow : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> target;
    float distance = 3.f;
    float height = 3.f;
    bool followBehind = true;
    // Kept for the scene's sake; the follow law does not use them.
    float damping = 5.f;
    float rotationDamping = 10.f;
    bool smoothRotation = true;

    void lateUpdate() override;
};

}  // namespace rb::game
