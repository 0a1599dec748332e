#pragma once
// An orbit rig for the garage that turns slowly by itself and speeds up while the player drags
// on the garage's drag area. Turn speeds are in degrees per 60 Hz frame and decay per second; the
// rig stays level and circles its target around the vertical axis.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class Car_Rotate_Garage : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> target;  // the point orbited
    bool autoRotateOn = false;
    bool autoRotateReverse = false;
    float autoRotateSpeed = 1.f;
    float autoRotateValue = 1.f;  // +1 or -1
    float distance = 10.f;
    float distanceMin = 10.f;
    float distanceMax = 15.f;
    float xSpeed = 1.f;
    float ySpeed = 1.f;
    float maxVelocityX = 5.f;
    float smoothTime = 2.f;
    float rotationYAxis = 0.f;
    float rotationXAxis = 0.f;
    float velocityX = 0.f;
    float velocityY = 0.f;
    bool shouldRotateObject = false;  // a press is on the drag area
    float pointer_x = 0.f;
    float pointer_y = 0.f;

    void start() override;
    void update() override;
    void lateUpdate() override;

    // Bound to the drag area's pointer events.
    void OnPointerDown();
    void OnPointerUP();

    // Wraps once into [-360, 360], then clamps.
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace rb::game
