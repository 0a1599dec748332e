#pragma once
// The root of a screen-space UI tree. Layout is authored in canvas units against a reference
// screen of 1920x1080; one canvas unit is `scaleFactor()` pixels.
//
// Scale rule: scaleFactor = min(screenWidth / 1920, screenHeight / 1080). The reference
// rectangle always fits on the screen, so nothing laid out for 1920x1080 is cut off; the other
// axis gets extra canvas units (a 2340x1080 phone is 2340 units wide, a 1024x768 tablet 1440
// units tall) and anchored elements spread into it.
//
// Draw order: root canvases by `sortingOrder`, ties in the order their objects were created
// (the current scene's before the persistent ones); inside a canvas depth-first, parents before
// children, siblings in order. A Canvas below another canvas is only a container.
#include <glm/vec2.hpp>

#include "platform/core/component.h"

namespace rb {

class Canvas : public Component {
public:
    Canvas() { isCanvas_ = true; }

    static constexpr glm::vec2 referenceResolution{1920.f, 1080.f};

    int sortingOrder = 0;

    static float scaleFactor();
    // The screen in canvas units.
    static glm::vec2 size();
};

}  // namespace rb
