#pragma once
// The input state the game reads each frame. The SDL backend or the script player writes into it
// during the platform-events step; edges (pressed this frame) are cleared when the next frame's
// events begin.
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace rb {

enum class Key { Left, Right, Up, Down, Escape, Space, Return, A, D, W, S, Count };

// "Left", "Escape", ... as scripts and key maps name them; nullopt for an unknown name.
std::optional<Key> keyFromName(std::string_view name);
const char* keyName(Key k);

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

    // The phone's sideways tilt (-1..1 at 90 degrees); on desktop a gamepad axis or A/D.
    static float accelerationX();

    static int touchCount();
    static const Touch& getTouch(int i);
    static const std::vector<Touch>& touches();
    // Wheel steps turned this frame, positive away from the player ("Mouse ScrollWheel").
    static float mouseScrollDelta();

    // Writers: backends and the script player.
    static void beginFrame();  // clears edges, ends finished touches, advances touch phases
    static void setKey(Key k, bool down);
    static void setAccelerationX(float x);
    static void touchDown(int fingerId, glm::vec2 pos);
    static void touchMove(int fingerId, glm::vec2 pos);
    static void touchUp(int fingerId, glm::vec2 pos);
    static void addMouseScroll(float steps);
    static void reset();
};

}  // namespace rb
