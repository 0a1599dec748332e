#pragma once
// The chase camera: rides on the "Campos1" anchor and turns with it, except while the player
// brakes, so that the car swings in the frame. At the start of a run that opens on this camera
// the anchor plays its opening move.
#include <glm/gtc/quaternion.hpp>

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
    // The chase blend, kept with its inputs (compared bit for bit).
    glm::quat turn(const glm::quat& from, const glm::quat& to, float t);
    struct Blend {
        glm::quat from{1.f, 0.f, 0.f, 0.f}, to{1.f, 0.f, 0.f, 0.f}, result{1.f, 0.f, 0.f, 0.f};
        float t = 0.f;
        bool valid = false;
    } blend_;

    Handle<GameObject> targetObj;
};

}  // namespace rb::game
