/*
 * Keeps a component's methods and routine factories under names, and hands whatever must wait or
 * span frames to the engine. Binding a name again replaces its entry. When a delayed call falls
 * due, the engine looks the method up again through hasMethod and callMethod, so the binding of
 * that moment runs. Calls that reach the engine go through gameObject_ unchecked, so the component
 * must already be attached to an object.
 */
#include "platform/core/component.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace rb {

const std::string& Component::name() const { return gameObject_->name(); }

void Component::setEnabled(bool on) {
    // Setting the same value again stops here, so the engine gets no second activation request.
    if (enabled_ == on) return;
    enabled_ = on;
    gameObject_->engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::bindMethod(std::string name, std::function<void()> fn) {
    auto shared = std::make_shared<const std::function<void()>>(std::move(fn));
    for (auto& m : methods_)
        if (m.name == name) {
            m.fn = std::move(shared);
            return;
        }
    methods_.push_back({std::move(name), std::move(shared)});
}

void Component::bindRoutine(std::string name, std::function<Routine()> factory) {
    for (auto& r : routineFactories_)
        if (r.name == name) {
            r.fn = std::move(factory);
            return;
        }
    routineFactories_.push_back({std::move(name), std::move(factory)});
}

bool Component::hasMethod(std::string_view name) const {
    return std::any_of(methods_.begin(), methods_.end(), [&](const Method& m) { return m.name == name; });
}

bool Component::callMethod(std::string_view name) {
    for (auto& m : methods_)
        if (m.name == name) {
            const auto fn = m.fn;  // the call may rebind this name or bind others
            // A name bound to an empty function still counts as found: nothing runs, yet the
            // result is true.
            if (*fn) (*fn)();
            return true;
        }
    return false;
}

void Component::invoke(std::string_view method, float delay) {
    // A negative rate marks a one-shot: the engine cancels the entry as it fires instead of moving
    // its due time on.
    gameObject_->engine().scheduleInvoke(*this, method, delay, -1.f);
}

void Component::invokeRepeating(std::string_view method, float delay, float rate) {
    // The engine adds the rate to the due time after each call: delay 2 and rate 0.5 asked at time
    // 10 give 12, 12.5, 13. With 0 the call would stay due in every frame.
    if (rate <= 0.f) {
        Log::error("InvokeRepeating of " + std::string(method) + ": the repeat rate must be above 0.");
        return;
    }
    gameObject_->engine().scheduleInvoke(*this, method, delay, rate);
}

void Component::cancelInvoke(std::string_view method) { gameObject_->engine().cancelInvokes(*this, method, false); }
// The flag makes the engine ignore the empty name and match on the component alone.
void Component::cancelInvoke() { gameObject_->engine().cancelInvokes(*this, {}, true); }
bool Component::isInvoking(std::string_view method) const {
    return gameObject_->engine().hasInvoke(*this, method, false);
}
bool Component::isInvoking() const { return gameObject_->engine().hasInvoke(*this, {}, true); }

RoutineHandle Component::startRoutine(Routine routine) {
    return gameObject_->engine().startRoutine(*this, std::move(routine));
}

RoutineHandle Component::startRoutine(std::string_view name) {
    for (auto& r : routineFactories_)
        if (r.name == name) {
            Engine& engine = gameObject_->engine();
            // Forget the ones that have ended, or a routine started again and again grows the list.
            std::erase_if(namedRoutines_, [&](const NamedRoutine& n) { return !engine.isRoutineRunning(n.handle); });
            // The body runs up to its first wait inside this call, before its handle is listed
            // below.
            auto h = engine.startRoutine(*this, r.fn());
            if (h) namedRoutines_.push_back({std::string(name), h});
            return h;
        }
    Log::error("Coroutine '" + std::string(name) + "' couldn't be started!");
    return {};
}

void Component::stopRoutine(RoutineHandle h) { gameObject_->engine().stopRoutine(h); }

// Stops each listed routine of that name, as several may run at once. Those started from a Routine
// object are not listed and keep running.
void Component::stopRoutine(std::string_view name) {
    for (auto& n : namedRoutines_)
        if (n.name == name) gameObject_->engine().stopRoutine(n.handle);
    std::erase_if(namedRoutines_, [&](const NamedRoutine& n) { return n.name == name; });
}

void Component::stopAllRoutines() { gameObject_->engine().stopRoutinesOf(*this); }

}  // namespace rb
