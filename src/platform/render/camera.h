#pragma once
// A camera: projection, clear colour and fog. Several cameras may be on at once; the renderer
// draws the one with the highest depth.
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb {

class Camera : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    glm::vec4 clearColor{0.19f, 0.3f, 0.47f, 1.f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogStart = 0.f;  // linear fog, in view distance
    float fogEnd = 300.f;
    float depth = 0.f;
    // What a camera that is not under a rigidbody follows from outside (its target under the
    // car, say). Bodies are drawn between their last two physics steps; the view is drawn moved
    // as the body that carries this object is, so that body stays put on screen and the world
    // glides past. Unset, or not carried by a body: the view is drawn where the camera is.
    Handle<GameObject> follows;

    // The vertical field of view drawn on a target of that width over height, in degrees: the
    // one set, except on a screen narrower than 4:3 (a window stood on end), where it widens so
    // the view still holds all that a 4:3 screen shows across.
    float verticalFovFor(float aspect) const;

    // The first camera (in the order they were switched on) whose object is tagged "MainCamera";
    // null when none is on.
    static Camera* main();
    // The camera the renderer draws: the highest depth; on equal depth the one switched on last,
    // so turning a camera on shows it even before the old one goes off. Null when none is on.
    static Camera* drawn();
    // Every enabled camera that is active in the hierarchy, in the order they were switched on.
    static const std::vector<Camera*>& allCameras();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace rb
