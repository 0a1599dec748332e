#pragma once
// Pulls its camera toward an anchor point each physics step. The pull depends on the car's
// speed: gentle when slow, overshooting the anchor between 70 and 127.5, trailing again near 150.
#include "platform/core/references.h"
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class MyPlayer;

class CameraControl : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    std::vector<Handle<GameObject>> cameralocations;  // [0] is the point to track
    Handle<MyPlayer> controller;
    float smoothtime = 0.5f;  // share of the old position kept; may go negative
    Handle<GameObject> atachedVehicle;  // tag "Player"
    int locationIndicator = 2;
    Handle<GameObject> CameraFolder;

    void onEnable() override;
    void start() override;
    void fixedUpdate() override;
};

}  // namespace rb::game
