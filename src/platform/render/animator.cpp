/*
 * Plays keyframed clips on objects found by path below the animator, moving between the states of
 * a shared controller. States are entered through enter(), which binds the clip's tracks to
 * objects, puts back what the clip does not animate and shows its first moment. After that
 * update() advances the clock, and playClip() loops the clip, holds its end or goes on to the next
 * state. Rest poses are recorded when a path is first bound and serve all later states.
 */
#include "platform/render/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rb {
namespace {

// Chained end-of-clip transitions through clips of zero length must not spin for ever.
constexpr int kMaxStateHopsPerStep = 8;

void insertKey(std::vector<Vec3Key>& keys, float time, const glm::vec3& value) {
    auto it = std::lower_bound(keys.begin(), keys.end(), time,
                               [](const Vec3Key& k, float t) { return k.time < t; });
    // Replacing a key at the same time keeps times strictly rising, so sample() never divides by a
    // zero span.
    if (it != keys.end() && it->time == time)
        it->value = value;
    else
        keys.insert(it, {time, value});
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Clips

std::shared_ptr<AnimationClip> AnimationClip::create(std::string name, bool loop) {
    return std::make_shared<AnimationClip>(std::move(name), loop);
}

AnimationTrack* AnimationClip::track(std::string_view path) {
    for (auto& t : tracks)
        if (t.path == path) return &t;
    return nullptr;
}

const AnimationTrack* AnimationClip::track(std::string_view path) const {
    return const_cast<AnimationClip*>(this)->track(path);
}

AnimationClip& AnimationClip::keyPosition(std::string_view path, float time, const glm::vec3& p) {
    AnimationTrack* t = track(path);
    if (!t) t = &tracks.emplace_back(AnimationTrack{std::string(path), {}, {}});
    insertKey(t->position, time, p);
    // Keys may come in any order: after one at 1.5, a key at 0.5 leaves the duration at 1.5.
    duration = std::max(duration, time);
    return *this;
}

AnimationClip& AnimationClip::keyRotation(std::string_view path, float time, const glm::vec3& euler) {
    AnimationTrack* t = track(path);
    if (!t) t = &tracks.emplace_back(AnimationTrack{std::string(path), {}, {}});
    // Angles are later mixed as plain numbers, not along the shorter arc: halfway between 350 and
    // 10 is 180.
    insertKey(t->rotation, time, euler);
    duration = std::max(duration, time);
    return *this;
}

glm::vec3 AnimationClip::sample(const std::vector<Vec3Key>& keys, float time) {
    if (keys.empty()) return glm::vec3(0.f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto hi = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Vec3Key& k) { return t < k.time; });
    // The early returns leave `time` strictly between the first and last key, so `hi` is a real
    // key with one before it. Keys of 10 at time 1 and 20 at time 3 give f = 0.25 and 12.5 at time
    // 1.5.
    auto lo = hi - 1;
    const float f = (time - lo->time) / (hi->time - lo->time);
    return lo->value + (hi->value - lo->value) * f;
}

// ---------------------------------------------------------------------------------------------
// Controllers

AnimatorController& AnimatorController::addState(std::string name, std::shared_ptr<const AnimationClip> clip,
                                                 std::string next) {
    states.push_back({std::move(name), std::move(clip), std::move(next)});
    return *this;
}

AnimatorController& AnimatorController::addTransition(std::string parameter, bool value, std::string to,
                                                      std::string from) {
    transitions.push_back({std::move(parameter), value, std::move(to), std::move(from)});
    return *this;
}

const AnimatorController::State* AnimatorController::findState(std::string_view name) const {
    for (const State& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Animator

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // State, clock and bindings start over, but parameter values and rest poses stay from the
    // previous controller.
    controller_ = std::move(controller);
    state_ = npos;
    finished_ = false;
    time_ = 0.f;
    bindings_.clear();
    // Room for all the controller can ask for, made as the scene is built rather than at the
    // first hit of a run.
    if (controller_) {
        // Bindings serve one clip at a time, so the largest clip sets their room; rest poses
        // gather over all states. Clips of 2 and 3 tracks reserve 3 bindings and 5 rest poses.
        std::size_t tracks = 0, mostTracks = 0;
        for (const auto& s : controller_->states)
            if (s.clip) {
                tracks += s.clip->tracks.size();
                mostTracks = std::max(mostTracks, s.clip->tracks.size());
            }
        parameters_.reserve(controller_->transitions.size());
        bindings_.reserve(mostTracks);
        rest_.reserve(tracks);
    }
    if (isActiveAndEnabled()) onEnable();
}

const AnimatorController::State* Animator::state() const {
    // npos is beyond every index, so this also covers an animator that has entered no state.
    if (!controller_ || state_ >= controller_->states.size()) return nullptr;
    return &controller_->states[state_];
}

const AnimationClip* Animator::clip() const {
    const AnimatorController::State* s = state();
    return s ? s->clip.get() : nullptr;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    const AnimatorController::State* s = state();
    return s ? s->name : none;
}

bool Animator::isPlaying() const {
    const AnimationClip* c = clip();
    return c && !finished_ && isActiveAndEnabled();
}

bool Animator::hasParameter(std::string_view name) const {
    return std::any_of(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.first == name; });
}

bool Animator::getBool(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.first == name) return p.second;
    return false;
}

void Animator::setBool(std::string_view name, bool value) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(), [&](const auto& p) { return p.first == name; });
    // An unset parameter counts as false, so setting it to false for the first time triggers
    // nothing.
    bool old = false;
    if (it == parameters_.end()) {
        parameters_.emplace_back(std::string(name), value);
    } else {
        old = it->second;
        it->second = value;
    }
    // Only a change fires a transition. One made while disabled is stored but not acted on later,
    // as onEnable() goes to the default state.
    if (old == value || !controller_ || !isActiveAndEnabled()) return;
    const std::string& from = currentState();
    // The first match in the order added wins; an empty `from` matches any state.
    for (const auto& t : controller_->transitions) {
        if (t.parameter != name || t.value != value || (!t.from.empty() && t.from != from)) continue;
        play(t.to);
        return;
    }
}

bool Animator::play(std::string_view stateName) {
    if (controller_)
        for (std::size_t i = 0; i < controller_->states.size(); ++i)
            if (controller_->states[i].name == stateName) {
                // Entering the current state again restarts it from time 0.
                enter(i);
                return true;
            }
    Log::warning("Animator on '" + name() + "' has no state '" + std::string(stateName) + "'");
    return false;
}

// Each enable starts over in the default state, or in the first state when no default is named. If
// the named one is missing, the state stays as it was.
void Animator::onEnable() {
    if (!controller_ || controller_->states.empty()) return;
    std::size_t index = 0;
    if (!controller_->defaultState.empty()) {
        const AnimatorController::State* s = controller_->findState(controller_->defaultState);
        if (!s) {
            Log::warning("Animator on '" + name() + "' has no state '" + controller_->defaultState + "'");
            return;
        }
        index = static_cast<std::size_t>(s - controller_->states.data());
    }
    enter(index);
}

void Animator::update() {
    const AnimatorController::State* s = state();
    if (!s || finished_) return;
    time_ += Time::deltaTime() * std::max(0.f, speed);
    // A state without a clip (a car's idle pose) has nothing to step or apply.
    if (s->clip) playClip();
}

Animator::RestPose* Animator::restOf(std::string_view path) {
    for (RestPose& r : rest_)
        if (r.path == path) return &r;
    return nullptr;
}

// The order matters: bind() records rest poses of newly found objects before apply() moves them.
// Position and rotation go back separately, so a clip that only turns an object returns it to its
// rest position. Without this, offsets from the previous clip would remain.
void Animator::enter(std::size_t index) {
    state_ = index;
    time_ = 0.f;
    finished_ = false;
    const AnimationClip* c = clip();
    bind();
    for (const RestPose& r : rest_) {
        GameObject* o = r.target.get();
        if (!o) continue;
        const AnimationTrack* track = c ? c->track(r.path) : nullptr;
        if (!track || track->position.empty()) o->transform().setLocalPosition(r.position);
        if (!track || track->rotation.empty()) o->transform().setLocalRotation(r.rotation);
    }
    apply();
}

void Animator::playClip() {
    // Each pass handles one clip end. With a 0.5 second clip and the clock at 0.7, the next state
    // starts at 0.2, and its own end is then checked the same way. Time left after the last hop
    // waits for the next update.
    for (int hop = 0; hop < kMaxStateHopsPerStep; ++hop) {
        const AnimationClip* c = clip();
        if (!c || time_ < c->duration) break;
        if (c->loop) {
            // A clip of zero length is held at 0, as fmod by zero would give NaN.
            time_ = c->duration > 0.f ? std::fmod(time_, c->duration) : 0.f;
            break;
        }
        const std::string& next = state()->next;
        const AnimatorController::State* target = next.empty() ? nullptr : controller_->findState(next);
        if (!target) {
            if (!next.empty()) Log::warning("Animator on '" + name() + "' has no state '" + next + "'");
            // Rests exactly on the end; update() then does nothing until a state is entered again.
            time_ = c->duration;
            finished_ = true;
            break;
        }
        // Taken before enter(), which sets the clock to 0.
        const float carry = time_ - c->duration;
        enter(static_cast<std::size_t>(target - controller_->states.data()));
        time_ = carry;
    }
    apply();
}

void Animator::bind() {
    bindings_.clear();
    const AnimationClip* c = clip();
    if (!c) return;
    for (const AnimationTrack& track : c->tracks) {
        Transform* t = transform().find(track.path);
        // A path without an object still gets a null entry, because apply() pairs bindings and
        // tracks by index.
        bindings_.emplace_back(t ? &t->gameObject() : nullptr);
        // Recorded once per path: at a later bind the object may already stand in a pose set by a
        // clip.
        if (t && !restOf(track.path))
            rest_.push_back({track.path, &t->gameObject(), t->localPosition(), t->localRotation()});
    }
}

void Animator::apply() {
    const AnimationClip* c = clip();
    if (!c) return;
    // Binds again when the clip's track count has changed since the last bind.
    if (bindings_.size() != c->tracks.size()) bind();
    for (std::size_t i = 0; i < bindings_.size(); ++i) {
        GameObject* o = bindings_[i].get();
        if (!o) continue;
        const AnimationTrack& track = c->tracks[i];
        // Without keys the channel is skipped, as sample() would return zero and move the object
        // to its parent's origin.
        if (!track.position.empty()) o->transform().setLocalPosition(AnimationClip::sample(track.position, time_));
        if (!track.rotation.empty())
            o->transform().setLocalEulerAngles(AnimationClip::sample(track.rotation, time_));
    }
}

}  // namespace rb
