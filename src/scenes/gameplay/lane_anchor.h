#pragma once
// Camera dressing: keeps a camera's anchor level with the car's body across the road, without
// the yaw and lean the body takes while it steers, so the camera that tracks the anchor keeps the
// car in view in every lane and does not swing with each lane change. It sits on that camera,
// ahead of the camera's own follow, so it costs nothing while another camera shows.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb::scenes {

class LaneAnchor : public Component {
public:
    Handle<GameObject> anchor;  // under the car's root, which never moves sideways
    Handle<GameObject> body;    // the anchor's sibling that moves between the lanes

    void onEnable() override;
    void fixedUpdate() override;
    void listReferences(ReferenceList& refs) const override;
};

}  // namespace rb::scenes
