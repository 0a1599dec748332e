#pragma once
// The input state the game reads each frame. The SDL backend or the script player writes into it
// during the platform-events step; edges (pressed this frame) and movements are cleared when the
// next frame's events begin. A device backend writes a state only when the hardware changes it,
// so a script's keys and tilt hold until the script or the hardware says otherwise.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace rb {

enum class Key { Left, Right, Up, Down, Escape, Space, Return, A, D, W, S, C, Count };

// "Left", "Escape", ... as scripts and key maps name them; nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);

// A gamepad's buttons by position, as on a common console pad (A is the bottom face button).
enum class PadButton { A, B, X, Y, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
std::optional<PadButton> padButtonFromName(std::string_view name);
const char* padButtonName(PadButton b);
// The key a pad button holds down as well, for the game reads keys where a pad stands in for the
// keyboard: the d-pad's left and right steer, B goes back. Every writer of pad buttons applies it.
std::optional<Key> keyHeldByPad(PadButton b);

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};  // pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 deltaPosition{0.f};  // movement since the last frame
};

class Input {
public:
    static bool getKey(Key k);
    static bool getKeyDown(Key k);  // went down this frame
    static bool getKeyUp(Key k);    // went up this frame
    static bool anyKeyDown();       // some key went down this frame

    // The phone's sideways tilt (-1..1 at 90 degrees); on desktop a gamepad stick or A/D.
    static float accelerationX();

    static int touchCount();
    static const Touch& getTouch(int i);
    static const std::vector<Touch>& touches();

    // "Mouse X" and "Mouse Y": the pointer's movement this frame (mouse or a dragging finger),
    // a tenth of a unit per pixel, up and right positive; "Mouse ScrollWheel": the wheel's turn
    // this frame, a tenth per notch, away from the player positive. Throws
    // std::invalid_argument for any other name.
    static float getAxis(std::string_view name);
    // Wheel steps turned this frame, positive away from the player.
    static float mouseScrollDelta();

    // Gamepads (any of those connected).
    static int gamepadCount();
    static bool getPadButton(PadButton b);
    static bool getPadButtonDown(PadButton b);
    static bool getPadButtonUp(PadButton b);
    static bool anyPadButtonDown();  // some pad button went down this frame

    // Whether the game's window has the player's attention, with no other app's view over it.
    // Losing it holds every sound (the listener's global pause); getting it back lets them go on.
    static bool hasFocus();

    // Writers: backends and the script player.
    static void beginFrame();  // clears edges and movements, ends finished touches, advances phases
    static void setKey(Key k, bool down);
    static void setAccelerationX(float x);
    static void touchDown(int fingerId, glm::vec2 pos);
    static void touchMove(int fingerId, glm::vec2 pos);
    static void touchUp(int fingerId, glm::vec2 pos);
    // Takes a touch away with no lift: nothing reads it as a tap, as after a reset.
    static void touchCancel(int fingerId);
    static void addPointerMovement(glm::vec2 pixels);
    static void addMouseScroll(float steps);
    static void setGamepadCount(int n);
    static void setPadButton(PadButton b, bool down);
    static void setFocus(bool focused);
    // Another app's full-screen view (an ad) lies over the game: the game has lost the player as
    // with a lost focus, until it goes.
    static void setCovered(bool covered);
    static void reset();
};

}  // namespace rb
