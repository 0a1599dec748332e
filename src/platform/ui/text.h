#pragma once
// A UI text: one string drawn in the game's font, placed in its box by `alignment`.
#include <string>

#include "platform/ui/graphic.h"

namespace rb {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
};

}  // namespace rb
