#pragma once
// Layout of UI objects on the screen and the draw order shared by drawing, hit testing and the
// script player.
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/rect.h"

namespace rb {

class Canvas;
class Engine;
class GameObject;

// Where an object's box lies: screen point = origin + scale * local point.
struct UiFrame {
    glm::vec2 origin{0.f};  // the pivot, in screen pixels
    glm::vec2 scale{1.f};   // pixels per local unit along x and y
    Rect local;             // the box in local units, relative to the pivot

    glm::vec2 toScreen(glm::vec2 p) const { return origin + scale * p; }
    Rect screenRect() const { return Rect::fromMinMax(toScreen(local.min()), toScreen(local.max())); }
};

// The frame of a root canvas: the whole screen.
UiFrame canvasFrame();
// The frame of `child` inside a parent with frame `parent`.
UiFrame childFrame(const UiFrame& parent, const GameObject& child);
// Through the parent chain; nullopt when no canvas is above (or on) the object.
std::optional<UiFrame> uiFrameOf(const GameObject& obj);
// The topmost Canvas on the object or above it; null when there is none.
Canvas* rootCanvasOf(const GameObject& obj);

struct UiElement {
    GameObject* object = nullptr;
    UiFrame frame;
    Rect clip;  // the screen, narrowed by every RectMask on the way down
    Rect visibleRect() const { return frame.screenRect().intersect(clip); }
};

// Every object shown under an enabled root canvas, back to front (see Canvas for the order).
// Objects switched off are left out with everything under them.
void collectUiElements(const Engine& engine, std::vector<UiElement>& out);

}  // namespace rb
