/*
 * Takes each touch's last movement back off its position to get the previous finger distance, so
 * no earlier frame is remembered; spreading gives a positive value.
 */
#include "game/menus/pinch_zoom.h"

#include <glm/geometric.hpp>

#include "platform/input/input.h"

namespace rb::game {

void PinchZoom::update() {
    if (Input::touchCount() != 2) {
        touchWhell = 0.f;
        return;
    }
    const Touch& a = Input::getTouch(0);
    const Touch& b = Input::getTouch(1);
    const float now = glm::length(a.position - b.position);
    const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    touchWhell = now - before;
}

}  // namespace rb::game
