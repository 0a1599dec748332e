#pragma once
// What the player's ears share across every source: the master volume and the global pause. The
// global pause holds every source where it is without touching the sources' own play and pause
// state, so lifting it resumes exactly what was sounding.
namespace rb {

class AudioListener {
public:
    static float volume() { return volume_; }
    static void setVolume(float volume);  // clamped to 0..1
    static bool pause() { return paused_; }
    static void setPause(bool paused);
    // Full volume, not paused; a new session or test starts from here.
    static void reset();

private:
    static inline float volume_ = 1.f;
    static inline bool paused_ = false;
};

}  // namespace rb
