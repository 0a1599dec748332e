#pragma once
// Turns touches into UI events. Every touch is a pointer (the mouse arrives as touch 0). In its
// frame step the event system hit-tests each new press against the UI in reverse draw order
// (see Canvas): the first graphic that is shown, enabled and a raycast target takes it, whether
// or not anything handles it, so a panel blocks what lies behind it. The press then goes to the
// first enabled PointerHandler on that graphic's object or above it: down now, up on release,
// click when the release lands on the same handler. Events for handlers that have been switched
// off or destroyed meanwhile are dropped.
//
// A press also sets the selected element: the handler's object when it is selectable, otherwise
// nothing. Builders put one EventSystem in each scene; the last one enabled is `current()`.
//
// Gamepads: a button bound to a control by a PadPress holds a press on that control (and so does
// a key bound by one). Otherwise
// the d-pad moves the selection between the navigable, interactable selectables a finger could
// reach (the nearest one that way, within about 60 degrees of it; the first press picks the one
// nearest the middle of the screen), and entries of a scroll list out of view, which the list
// scrolls to. Along a selected slider the d-pad moves its value instead. A presses the selected
// one, through the hit test as a finger would (a slider, which only the d-pad moves, it leaves).
// The keyboard's arrows and Return (and any key that holds an arrow, the stick's too) do the
// same on the one selection, for a player without a pointer. A direction held past a moment
// repeats its step, up to the end of a list.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/input/input.h"
#include "platform/ui/rect.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/ui_layout.h"

namespace rb {

class Graphic;
class ScrollRect;

class EventSystem : public Component {
public:
    static EventSystem* current();
    // current()'s selected element; null without an event system.
    static GameObject* currentSelected();

    float dragThreshold = 10.f;  // pixels a press moves before it becomes a drag
    // A nine-sliced frame drawn around the gamepad's selection in its selected colour, so the
    // selection shows on a button of any colour (a tint alone vanishes on yellow and orange).
    // Empty: no frame.
    std::string padFrameSprite;

    // The element the last press selected; null when it hit nothing selectable. Reading it
    // takes in this frame's presses first, so a component whose frame step runs before the event
    // system's sees the element pressed in this frame. Delivery still waits for the frame step.
    GameObject* selected();
    // Selects from code; the old element hears onDeselect and the new one onSelect at once.
    void setSelected(GameObject* obj);

    // The topmost graphic taking presses at a screen point; null for none.
    Graphic* raycast(glm::vec2 screenPoint);
    // The handler a press at that point reaches; null for none.
    PointerHandler* handlerAt(glm::vec2 screenPoint);
    // Presses in progress.
    int pointerCount() const;
    // The element the gamepad selected, while it is the selected element; null otherwise.
    GameObject* padSelection() const;
    // Finger ids of the presses a gamepad holds: this plus the PadButton; and of those a bound
    // key holds: keyFingerBase plus the Key.
    static constexpr int padFingerBase = 1000;
    static constexpr int keyFingerBase = 1100;

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    struct Pointer {
        int fingerId = 0;
        Handle<PointerHandler> press;
        Handle<PointerHandler> drag;
        glm::vec2 pressPosition{0.f};
        glm::vec2 last{0.f};
        bool dragging = false;
        bool upSent = false;
        bool clicked = false;
        bool seen = false;
        bool done = false;
    };
    enum class Kind { Down, Up, Click, BeginDrag, Drag, EndDrag, Select, Deselect };
    struct Pending {
        Kind kind;
        Handle<PointerHandler> target;
        PointerEvent event;
    };

    void catchUp();
    void routeGamepad();
    bool pressBound(PadButton b);
    void routeBoundKeys();
    // (0, 0): to where a first press lands. False when nothing lay that way. A held step
    // (`repeat`) keeps to the list the selection is an entry of.
    bool navigate(glm::vec2 direction, bool repeat = false);
    // Presses the selection with that finger, or, with nothing selected that a press would
    // reach, selects where a first press lands. The press's point, when it pressed.
    std::optional<glm::vec2> pressSelection(int fingerId);
    void navigateHeld(glm::vec2 direction, std::optional<PadButton> pad, std::optional<Key> key);
    void repeatHeldDirection();
    bool listShown(const ScrollRect& list);
    std::optional<Rect> reachableRect(GameObject& obj);
    Pointer* findPointer(int fingerId);
    Pointer& press(int fingerId, glm::vec2 pos);
    void move(Pointer& p, glm::vec2 pos);
    void release(Pointer& p, glm::vec2 pos, bool cancelled);
    void queue(Kind kind, const Handle<PointerHandler>& target, const Pointer& p, glm::vec2 pos, glm::vec2 delta);
    void select(GameObject* obj, bool deferred);
    void deliver(const Pending& e);

    std::vector<Pointer> pointers_;
    std::vector<Pending> pending_;
    std::vector<UiElement> elements_;  // reused between hit tests
    Handle<GameObject> selected_;
    Handle<GameObject> padSelected_;
    std::array<std::optional<glm::vec2>, static_cast<std::size_t>(PadButton::Count)> padPresses_{};
    std::array<std::optional<glm::vec2>, static_cast<std::size_t>(Key::Count)> keyPresses_{};
    int keysHolding_ = 0;  // of keyPresses_
    struct HeldDirection {
        glm::vec2 direction;
        std::optional<PadButton> pad;  // what holds it: a pad button or a key
        std::optional<Key> key;
        double nextStep;  // unscaled time
    };
    std::optional<HeldDirection> held_;
    std::int64_t processedFrame_ = -1;
};

}  // namespace rb
