#pragma once
// Finds where a finger would press to reach a named button: the script player and the autoplay
// bot both click through the same hit test a player's touch goes through.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

namespace rb::app {

// `name` is the button object's name or a path "Parent/Name". Of several matches the topmost in
// draw order wins. Returns the screen point (pixels, origin bottom-left) or the reason it cannot
// be pressed: "no active button named \"X\"", "button \"X\" is not on screen",
// "no EventSystem to deliver the click on \"X\"".
std::variant<glm::vec2, std::string> locateButton(std::string_view name);

// "Panel/Name" → {"Panel", "Name"}; an empty part means a malformed name.
std::vector<std::string_view> splitButtonPath(std::string_view path);

}  // namespace rb::app
