#pragma once
// Plays a file of timed input actions into the input layer, as a player's hands would: one JSON
// object per line, `t` in seconds of real frame time.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input.h"

namespace rb::app {

struct ScriptAction {
    enum class Kind { Key, Touch, Tilt, Quit };
    double t = 0;
    Kind kind = Kind::Quit;
    Key key = Key::Left;
    bool down = true;
    glm::vec2 point{0.f};
    float tilt = 0.f;
    int line = 0;
};

class ScriptPlayer {
public:
    // Throws rb::DataError "<file>: line N: <problem>" on the first bad line.
    static ScriptPlayer load(const std::string& path);
    static ScriptPlayer parse(const std::string& text, const std::string& file);

    // Applies every action due by `realTime`; returns true when a quit action came due.
    bool apply(double realTime);
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
};

}  // namespace rb::app
