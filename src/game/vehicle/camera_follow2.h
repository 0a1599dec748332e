#pragma once
// The chase camera: rides on the "Campos1" anchor and turns with it, except while the player
// brakes, so that the car swings in the frame. At the start of a run that opens on this camera
// the anchor plays its opening move.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class CameraFollow2 : public Component {
public:
    static inline Handle<CameraFollow2> instance;

    Handle<GameObject> target;
    bool followBehind = true;
    float rotationDamping = 0.f;
    // Kept for the scene's sake; the follow law does not use them.
    float distance = 7.f;
    float height = 5.f;
    float damping = 1.f;
    bool smoothRotation = true;

    CameraFollow2();
    void awake() override;
    void start() override;
    void lateUpdate() override;

    void RemoveAnimator();

private:
    Handle<GameObject> targetObj;
};

}  // namespace rb::game
