#pragma once
// The size of the screen the UI lays itself out on, in pixels. The app sets it from the window
// or from --width/--height; headless tests set what they need.
#include <glm/vec2.hpp>

#include "platform/ui/rect.h"

namespace rb {

class Screen {
public:
    static constexpr int defaultWidth = 1920;
    static constexpr int defaultHeight = 1080;

    static int width();
    static int height();
    static glm::vec2 size() { return {static_cast<float>(width()), static_cast<float>(height())}; }
    static Rect rect() { return {0.f, 0.f, size().x, size().y}; }
    // Sizes below one pixel are ignored: a minimised window must not collapse the layout.
    static void setSize(int width, int height);
};

}  // namespace rb
