#pragma once
// The engine clocks. Scaled time stops completely at time scale 0; real time always runs.
#include <cstdint>

namespace rb {

class Time {
public:
    static float deltaTime();           // scaled; the fixed step inside physics steps
    static float unscaledDeltaTime();
    static float time();                // scaled seconds since the engine started
    static float unscaledTime();
    static double timePrecise();
    static double unscaledTimePrecise();
    static float fixedDeltaTime() { return 0.02f; }
    // deltaTime() in frames of 60 Hz, the rate that amounts applied once a frame were tuned at:
    // scaling them by it keeps them the same per second at any rate, and exactly so at 60 Hz.
    static float tuningFrames() { return deltaTime() / (1.f / 60.f); }
    static std::int64_t frameCount();
    static float timeScale();
    static void setTimeScale(float s);

    struct State {
        double time = 0, unscaledTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float timeScale = 1;
        std::int64_t frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();
};

// In the header: the frame's passes ask for the step many times a frame.
namespace detail {
inline Time::State gTimeState;
}  // namespace detail
inline Time::State& Time::state() { return detail::gTimeState; }
inline float Time::deltaTime() { return state().inFixedStep ? fixedDeltaTime() * 1.f : state().deltaTime; }
inline float Time::unscaledDeltaTime() { return state().unscaledDeltaTime; }
inline float Time::time() { return static_cast<float>(state().time); }
inline float Time::unscaledTime() { return static_cast<float>(state().unscaledTime); }
inline double Time::timePrecise() { return state().time; }
inline double Time::unscaledTimePrecise() { return state().unscaledTime; }
inline std::int64_t Time::frameCount() { return state().frameCount; }
inline float Time::timeScale() { return state().timeScale; }

}  // namespace rb
