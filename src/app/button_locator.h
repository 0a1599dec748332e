#pragma once
// Finds where a finger would press to reach a named button: the script player and the autoplay
// bot both click through the same hit test a player's touch goes through.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace rb {
class Button;
}

namespace rb::app {

// `name` is the button object's name or a path "Parent/Name". Of several matches the topmost in
// draw order wins. Returns the screen point (pixels, origin bottom-left) or the reason it cannot
// be pressed: "no active button named \"X\"", "button \"X\" is not on screen",
// "no EventSystem to deliver the click on \"X\"".
std::variant<glm::vec2, std::string> locateButton(std::string_view name);

// Where a finger presses on the named slider's track to set it to `t` of its range (0 at its
// start, 1 at its end), or why it cannot be pressed, as for a button.
std::variant<glm::vec2, std::string> locateSliderPoint(std::string_view name, float t);

// The button a finger would reach by that name: the topmost shown one; null when none is shown.
Button* findButton(std::string_view name);

// "Panel/Name" → {"Panel", "Name"}; an empty part means a malformed name.
std::vector<std::string_view> splitButtonPath(std::string_view path);

}  // namespace rb::app
