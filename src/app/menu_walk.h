#pragma once
// The autoplay bot's hands in the menus: a list of steps done one after the other, each a press
// of a named button through the same hit test a finger goes through, a wait for something the
// screen shows, or a decision that adds the next steps. A press waits until its button is shown,
// pressable and not covered by anything else; a swipe drags a scrolling list until a button of
// it is in view. A step that cannot be done in time fails the walk with a line saying why.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace rb::app {

class MenuWalk {
public:
    using Check = std::function<bool()>;
    using Action = std::function<void()>;

    static constexpr double kTimeout = 10.0;   // real seconds a step may wait
    static constexpr double kPressGap = 0.3;   // between two presses: a click lands a frame later
    // The bot's own finger, in the menus and in the run. The mouse and a script's clicks press
    // with finger 0 and a script's touches with 0 to 9: sharing one, a press of theirs while the
    // bot held its (the nitro button, pressed all along a paused run) slid the bot's finger
    // instead of tapping, and the bot's release then lifted it off their button.
    static constexpr int kFinger = 10;

    void press(std::string button);
    // Waits until `check` holds; on time-out `onTimeout` runs (the walk goes on), or the walk fails.
    void waitUntil(Check check, std::string what, double timeout = kTimeout, Action onTimeout = {});
    void wait(double seconds);
    void then(Action action);
    // Swipes the list that holds `button` until most of the button can be seen.
    void bringIntoView(std::string button);
    void fail(std::string why);

    // Once per frame in the platform-events step, after the input state was cleared.
    void step(double now);
    bool idle() const { return steps_.empty() && finger_.empty(); }
    const std::optional<std::string>& failure() const { return failure_; }

private:
    enum class Kind { Press, Until, Wait, Then, View };
    struct Step {
        Kind kind;
        std::string button;
        Check check;
        Action action;
        std::string what;
        double seconds = 0;
    };
    struct Touch {
        enum class Phase { Down, Move, Up } phase;
        glm::vec2 at;
    };
    void add(Step s);
    // Runs a decision; the steps it adds take its place, ahead of those already waiting.
    void decide(const Action& a);
    bool tryPress(const std::string& button, std::string& why);
    bool trySwipe(const std::string& button, std::string& why);

    std::deque<Step> steps_;
    std::deque<Step>* adding_ = nullptr;  // where a decision's steps go while it runs
    std::deque<Touch> finger_;  // one phase per frame
    double since_ = -1;         // when the front step began
    double lastPress_ = -1e9;
    std::optional<std::string> failure_;
};

}  // namespace rb::app
