#pragma once
// Keyframed transform animation with a small state machine, enough for reactions such as a
// traffic car flipping over when hit, and opening camera moves.
//
// A clip keys the local position and local Euler rotation (degrees, linearly interpolated per
// component) of objects found by a path of child names below the animator's object ("" is the
// object itself, "Body/Roof" a grandchild). A controller, shared by every animator that uses it,
// holds states (each plays one clip, or none), bool-parameter transitions and end-of-clip
// transitions. Each animator keeps its own parameters, state and time.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb {

class GameObject;

struct Vec3Key {
    float time;
    glm::vec3 value;
};

struct AnimationTrack {
    std::string path;
    std::vector<Vec3Key> position;  // empty: position not animated
    std::vector<Vec3Key> rotation;  // Euler degrees; empty: rotation not animated
};

class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}, bool loop = false) : name(std::move(name)), loop(loop) {}
    static std::shared_ptr<AnimationClip> create(std::string name, bool loop = false);

    std::string name;
    bool loop = false;
    float duration = 0.f;  // grows to the latest key; may be set longer to hold the last pose
    std::vector<AnimationTrack> tracks;

    // Keys stay sorted by time; a key at the time of an existing one replaces it.
    AnimationClip& keyPosition(std::string_view path, float time, const glm::vec3& localPosition);
    AnimationClip& keyRotation(std::string_view path, float time, const glm::vec3& localEulerDegrees);
    AnimationTrack* track(std::string_view path);
    const AnimationTrack* track(std::string_view path) const;

    // Linear between keys, the first value before the first key, the last after the last.
    static glm::vec3 sample(const std::vector<Vec3Key>& keys, float time);
};

class AnimatorController {
public:
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // null: a state that only holds the rest pose
        std::string next;                           // entered when a clip that does not loop ends
    };
    // When `parameter` changes to `value` while in `from` (empty: any state), go to `to`.
    struct Transition {
        std::string parameter;
        bool value;
        std::string to;
        std::string from;
    };

    static std::shared_ptr<AnimatorController> create() { return std::make_shared<AnimatorController>(); }

    // The first state added is the default state unless defaultState is set.
    AnimatorController& addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                 std::string next = {});
    AnimatorController& addTransition(std::string parameter, bool value, std::string to, std::string from = {});
    const State* findState(std::string_view name) const;

    std::string defaultState;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

class Animator : public Component {
public:
    // Multiplies the game-time step; 0 freezes the pose where it is. Negative counts as 0.
    float speed = 1.f;

    // Enters the default state at once when the animator is on, otherwise when it is next
    // switched on.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // A change of value fires the first matching transition at once; setting the value a
    // parameter already has fires nothing. An animator that is off only stores the value.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;  // false for a name never set
    bool hasParameter(std::string_view name) const;

    // Goes to the state and plays its clip from the start; false (and a warning) when the
    // controller has no such state.
    bool play(std::string_view stateName);
    const std::string& currentState() const;
    float stateTime() const { return time_; }  // seconds in the current state
    // On, in a state with a clip that loops or has not reached its end.
    bool isPlaying() const;

    void onEnable() override;
    void update() override;

private:
    // The pose an object had before this animator first moved it; restored by states that do
    // not animate it, so an idle state puts a flipped car's parts back.
    struct RestPose {
        std::string path;
        Handle<GameObject> target;
        glm::vec3 position;
        glm::quat rotation;
    };

    // States and tracks are held by index: the controller and its clips belong to the art
    // layer and may still grow while animators use them.
    const AnimatorController::State* state() const;
    const AnimationClip* clip() const;
    void enter(std::size_t stateIndex);
    void bind();  // finds the objects of the current clip's tracks and notes their rest poses
    void playClip();  // once the clock has moved on: past the clip's end, and the pose
    void apply();
    RestPose* restOf(std::string_view path);

    std::shared_ptr<const AnimatorController> controller_;
    std::size_t state_ = npos;
    float time_ = 0.f;
    bool finished_ = false;
    std::vector<std::pair<std::string, bool>> parameters_;
    std::vector<Handle<GameObject>> bindings_;  // one per track of the current clip
    std::vector<RestPose> rest_;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};

}  // namespace rb
