/*
 * Interpolates values over time and hands the eased progress to callbacks. The manager owns heap
 * records in creation order; a Tweener or handle carries just an id, looked up again on each use,
 * so it outlives its record harmlessly. Killing marks a record dead, and the end of the next
 * advance frees it, which lets callbacks kill or add tweens while the loop runs.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/game_object.h"

namespace rb {

// The header only forward-declares this type, so its layout and its deletion stay in this source
// file.
struct Record {
    std::uint64_t id = 0;
    float duration = 0;
    float delay = 0;
    // Time into the current play; the delay is used up separately and does not count here.
    float elapsed = 0;
    int loops = 1;  // remaining plays, -1 for ever
    bool realTime = false;
    bool dead = false;
    Ease ease = Ease::OutQuad;
    ObjectId target;
    bool hasTarget = false;
    std::function<void(float)> apply;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

void TweenManager::RecordDeleter::operator()(Record* r) const { delete r; }

// Input is clamped, but output can leave 0..1: OutBack at t = 0.5 gives about 1.088 before
// settling at 1, so setters may briefly see values beyond the target.
float applyEase(Ease e, float t) {
    t = std::clamp(t, 0.f, 1.f);
    constexpr float pi = 3.14159265358979f;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine: return 1 - std::cos(t * pi / 2);
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

Record* Tweener::rec() const { return manager_->find(id_); }
Tweener& Tweener::delay(float s) { if (auto* r = rec()) r->delay = std::max(0.f, s); return *this; }
// Zero counts as one play; a negative count repeats until the tween is killed.
Tweener& Tweener::loops(int n) { if (auto* r = rec()) r->loops = n == 0 ? 1 : n; return *this; }
Tweener& Tweener::ease(Ease e) { if (auto* r = rec()) r->ease = e; return *this; }
Tweener& Tweener::realTime(bool on) { if (auto* r = rec()) r->realTime = on; return *this; }
Tweener& Tweener::onComplete(std::function<void()> fn) { if (auto* r = rec()) r->onComplete = std::move(fn); return *this; }
Tweener& Tweener::onUpdate(std::function<void(float)> fn) { if (auto* r = rec()) r->onUpdate = std::move(fn); return *this; }
Tweener& Tweener::target(ObjectId id) {
    if (auto* r = rec()) {
        r->target = id;
        r->hasTarget = true;
    }
    return *this;
}

Tweener TweenManager::tween(float duration, std::function<void(float)> apply) {
    std::unique_ptr<Record, RecordDeleter> r(new Record);
    r->id = nextId_++;
    r->duration = std::max(0.f, duration);
    r->apply = std::move(apply);
    const auto id = r->id;
    records_.push_back(std::move(r));
    return Tweener(this, id);
}

Tweener TweenManager::value(float from, float to, float duration, std::function<void(float)> setter) {
    return tween(duration, [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); });
}

Tweener TweenManager::vec3(const glm::vec3& from, const glm::vec3& to, float duration,
                           std::function<void(const glm::vec3&)> setter) {
    return tween(duration, [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); });
}

// The start position is read now, not when a delay runs out. Setting the target makes advance drop
// the tween before using tp once the object no longer resolves.
Tweener TweenManager::localPosition(Transform& t, const glm::vec3& to, float duration) {
    Transform* tp = &t;
    return vec3(t.localPosition(), to, duration, [tp](const glm::vec3& v) { tp->setLocalPosition(v); })
        .target(t.gameObject().id());
}

// Dead records are skipped though still stored, so configuring or killing an ended tween does
// nothing. Ids start at 1, so a default handle matches nothing.
Record* TweenManager::find(std::uint64_t id) const {
    for (auto& r : records_)
        if (r->id == id && !r->dead) return r.get();
    return nullptr;
}

bool TweenManager::isActive(TweenHandle h) const { return find(h.id) != nullptr; }

std::size_t TweenManager::count() const {
    return static_cast<std::size_t>(std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->dead; }));
}

// Marking it dead first means a callback that kills the same tween again finds nothing. Completing
// skips any remaining loops and does not call onUpdate.
void TweenManager::finish(Record& r, bool callComplete) {
    r.dead = true;
    if (callComplete) {
        if (r.apply) r.apply(applyEase(r.ease, 1.f));
        if (r.onComplete) r.onComplete();
    }
}

void TweenManager::kill(TweenHandle h, bool complete) {
    if (Record* r = find(h.id)) finish(*r, complete);
}

void TweenManager::killTarget(ObjectId target, bool complete) {
    for (auto& r : records_)
        if (!r->dead && r->hasTarget && r->target == target) finish(*r, complete);
}

void TweenManager::advance(float scaledDt, float realDt) {
    advancing_ = true;
    const std::size_t n = records_.size();  // tweens made by callbacks start next frame
    // Indexed because a callback may grow the vector; the record itself is on the heap and does
    // not move.
    for (std::size_t i = 0; i < n; ++i) {
        Record& r = *records_[i];
        if (r.dead) continue;
        // A vanished target ends the tween without its completion.
        if (r.hasTarget && !Object::resolve(r.target)) {
            r.dead = true;
            continue;
        }
        float dt = r.realTime ? realDt : scaledDt;
        if (r.delay > 0) {
            // Time left over after the delay goes into the play: delay 0.1 with dt 0.25 advances
            // it by 0.15.
            const float used = std::min(r.delay, dt);
            r.delay -= used;
            dt -= used;
            if (r.delay > 0) continue;
        }
        r.elapsed += dt;
        // A zero duration finishes at once and avoids the division.
        const float t = r.duration <= 0 ? 1.f : std::min(r.elapsed / r.duration, 1.f);
        try {
            const float k = applyEase(r.ease, t);
            if (r.apply) r.apply(k);
            // Killed by its own callback: the kill has already decided whether it completes.
            if (r.dead) continue;
            if (r.onUpdate) r.onUpdate(k);
            if (r.dead) continue;
            if (t >= 1.f) {
                if (r.loops < 0 || r.loops > 1) {
                    if (r.loops > 1) --r.loops;
                    // The overshoot carries into the next play, keeping the rhythm: 0.6 elapsed of
                    // 0.5 restarts at about 0.1. One advance ends at most one play, however long
                    // the frame.
                    r.elapsed = r.duration > 0 ? std::fmod(r.elapsed, r.duration) : 0.f;
                } else {
                    r.dead = true;
                    if (r.onComplete) r.onComplete();
                }
            }
        } catch (const std::exception& e) {
            // A throwing callback ends only its own tween; the rest still advance.
            r.dead = true;
            Log::error(e.what());
        }
    }
    advancing_ = false;
    records_.erase(std::remove_if(records_.begin(), records_.end(), [](auto& r) { return r->dead; }),
                   records_.end());
}

void TweenManager::clear() {
    // The advance under way still reads the records; it sweeps them when it ends.
    if (advancing_) {
        for (auto& r : records_) r->dead = true;
        return;
    }
    records_.clear();
}

}  // namespace rb
