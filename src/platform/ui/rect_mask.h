#pragma once
// Clips what is under its object to the object's box, for drawing and for presses: a scroll
// view's viewport carries one so that list entries scrolled away cannot be pressed.
#include "platform/core/component.h"

namespace rb {

class RectMask : public Component {};

}  // namespace rb
