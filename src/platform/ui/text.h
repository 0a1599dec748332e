#pragma once
// A UI text: one string drawn in the game's font, placed in its box by `alignment`.
#include <string>

#include "platform/ui/graphic.h"

namespace rb {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Text that does not fit its box: `wrap` breaks lines at spaces (a word longer than the box is
// broken between letters); `bestFit` shrinks the size, down to `minSize`, until the text fits the
// box both ways; whatever still does not fit overflows the box, never vanishes.
class Text : public Graphic {
public:
    std::string text;  // UTF-8; "\n" starts a new line
    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    float lineSpacing = 1.f;
    // An outline keeps a text readable over the moving road; width in canvas units.
    float outlineWidth = 0.f;
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 0.85f};
};

}  // namespace rb
