#pragma once
// The garage's touch orbit: one finger turns the camera around its parent within pitch limits,
// two fingers pinch it closer or further. It places the camera relative to its parent.
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class PinchZoom;

class garageOrbit : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<GameObject> target;  // must be set for the camera to move
    bool enorbit = true;
    Handle<PinchZoom> touchZoom;
    float distance = 10.f;
    float tDistance = 15.f;  // the wanted distance
    float distanceMin = 0.5f;
    float distanceMax = 15.f;
    float yMinLimit = -20.f;
    float yMaxLimit = 80.f;
    float smoothTime = 2.f;
    float rotationYAxis = 0.f;
    float rotationXAxis = 0.f;
    float velocityX = 0.f;
    float velocityY = 0.f;

    void start() override;
    void lateUpdate() override;
    void onDisable() override;

    static float ClampAngle(float angle, float min, float max);
};

}  // namespace rb::game
