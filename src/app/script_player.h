#pragma once
// Plays a file of timed input actions into the input layer, as a player's hands would: one JSON
// object per line, `t` in seconds of real frame time. Besides clicks: keys
// ({"key":"Left","down":true}), touches, with a finger number for several at once
// ({"touch":[x,y],"down":true,"finger":1}; finger 0 when left out), the tilt ({"tilt":0.4}),
// gamepad buttons ({"pad":"Start","down":true}), the window's focus ({"focus":false}),
// quitting ({"quit":true}) and sliders ({"slide":"Music","to":0.3}: a press on the named slider's
// track where the value is 0.3 of its range, through the hit test like a click).
//
// A click ({"t":1.5,"click":"PlayBtnClick"}) names a button: the active Button whose object has
// that name, or a path of names ending in it ("Panel/PlayBtnClick": the parent is "Panel") where
// a scene repeats a name; of several, the topmost in draw order. The player presses touch 0 at
// the centre of the part of the button that can be seen and releases it at the next apply, so
// the EventSystem's hit test delivers it like a finger would: the button's listeners run in the
// frame after the one the click came due in. Actions due after a click wait for that release.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/input.h"

namespace rb::app {

struct ScriptAction {
    enum class Kind { Key, Touch, Tilt, Quit, Click, Pad, Focus, Slide };
    double t = 0;
    Kind kind = Kind::Quit;
    Key key = Key::Left;
    bool down = true;
    glm::vec2 point{0.f};
    float tilt = 0.f;
    int finger = 0;  // Touch
    PadButton pad = PadButton::A;
    std::string button;  // Click, Slide: a name or a path "Parent/Name"
    float to = 0.f;      // Slide: 0 to 1 along the track
    int line = 0;
};

// What one apply() came to. True as a condition when the run should stop.
struct ScriptStatus {
    bool quit = false;                 // a quit action came due
    std::optional<std::string> error;  // "<file>: line N: <problem>"; the script plays no further
    explicit operator bool() const { return quit || error.has_value(); }
};

class ScriptPlayer {
public:
    // Throws rb::DataError "<file>: line N: <problem>" on the first bad line.
    static ScriptPlayer load(const std::string& path);
    static ScriptPlayer parse(const std::string& text, const std::string& file);

    // Applies every action due by `realTime` into the input layer; call it once per frame in the
    // platform-events step, after Input::beginFrame(). Clicks look for their button in the
    // current engine's UI. A click that finds no active button, or one not on screen, or no
    // EventSystem to deliver it, is an error; from then on every call returns that error.
    ScriptStatus apply(double realTime);
    bool finished() const { return next_ >= actions_.size(); }
    const std::vector<ScriptAction>& actions() const { return actions_; }

private:
    std::optional<std::string> click(const ScriptAction& a);
    std::optional<std::string> slide(const ScriptAction& a);

    std::string file_;
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    std::optional<glm::vec2> pendingRelease_;
    std::optional<std::string> error_;
};

}  // namespace rb::app
