/*
 * Computes scale and size afresh from the screen on each call; the tighter axis always spans its
 * reference length.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/ui/screen.h"

namespace rb {

float Canvas::scaleFactor() {
    return std::min(static_cast<float>(Screen::width()) / referenceResolution.x,
                    static_cast<float>(Screen::height()) / referenceResolution.y);
}

glm::vec2 Canvas::size() { return Screen::size() / scaleFactor(); }

}  // namespace rb
