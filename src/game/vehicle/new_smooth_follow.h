#pragma once
// A high camera that trails the car body on a critically damped spring and keeps looking at it.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace rb::game {

class NewSmoothFollow : public Component {
public:
    Handle<GameObject> Target;  // tag "body"
    float SmoothTime = 10.f;
    glm::vec3 Offset{0.f};  // kept for the scene's sake; the follow point is fixed

    void start() override;
    void lateUpdate() override;

private:
    glm::vec3 velocity{0.f};
};

}  // namespace rb::game
