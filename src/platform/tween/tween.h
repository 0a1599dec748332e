#pragma once
// Value tweens. They advance once per frame after the late frame steps, on the scaled clock or
// on real time, and die with their target object.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/object.h"

namespace rb {

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine, OutBack };
float applyEase(Ease ease, float t);

struct TweenHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

class TweenManager;

// Returned by TweenManager::value and the helpers; configure before the next frame.
class Tweener {
public:
    Tweener& delay(float seconds);
    Tweener& loops(int count);  // plays in all; -1 repeats for ever; each loop restarts
    Tweener& ease(Ease e);
    Tweener& realTime(bool on = true);
    Tweener& onComplete(std::function<void()> fn);
    Tweener& onUpdate(std::function<void(float)> fn);  // receives the eased progress 0..1
    Tweener& target(ObjectId id);                      // the tween dies with this object
    TweenHandle handle() const { return {id_}; }
    operator TweenHandle() const { return handle(); }

private:
    friend class TweenManager;
    Tweener(TweenManager* m, std::uint64_t id) : manager_(m), id_(id) {}
    struct Record* rec() const;
    TweenManager* manager_;
    std::uint64_t id_;
};

class TweenManager {
public:
    // apply(easedProgress) is called every frame the tween advances.
    Tweener tween(float duration, std::function<void(float)> apply);
    Tweener value(float from, float to, float duration, std::function<void(float)> setter);
    Tweener vec3(const glm::vec3& from, const glm::vec3& to, float duration,
                 std::function<void(const glm::vec3&)> setter);
    Tweener localPosition(Transform& t, const glm::vec3& to, float duration);

    // Kills a tween; with complete, it jumps to its end and its completion runs.
    void kill(TweenHandle h, bool complete = false);
    void killTarget(ObjectId target, bool complete = false);
    bool isActive(TweenHandle h) const;
    std::size_t count() const;

    void advance(float scaledDt, float realDt);
    // Kills every tween without completing; from a tween's own callback too.
    void clear();

private:
    friend class Tweener;
    struct RecordDeleter {
        void operator()(struct Record* r) const;
    };
    Record* find(std::uint64_t id) const;
    void finish(Record& r, bool callComplete);
    std::vector<std::unique_ptr<Record, RecordDeleter>> records_;
    std::uint64_t nextId_ = 1;
    bool advancing_ = false;
};

}  // namespace rb
