/*
 * Static readers over one shared State, which is handed out by reference for others to advance.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace rb {

Time::State& Time::state() {
    static State s;
    return s;
}

// Inside a fixed step this is 0.02 whatever the time scale.
float Time::deltaTime() { return state().inFixedStep ? fixedDeltaTime() * 1.f : state().deltaTime; }
float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(state().time); }
float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
double Time::timePrecise() { return state().time; }
double Time::unscaledTimePrecise() { return state().unscaledTime; }
std::int64_t Time::frameCount() { return state().frameCount; }
float Time::timeScale() { return state().timeScale; }
// Negative values become 0, and so does NaN, since std::max keeps its first argument when the
// comparison fails.
void Time::setTimeScale(float s) { state().timeScale = std::max(0.f, s); }

}  // namespace rb
