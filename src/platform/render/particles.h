#pragma once
// A particle effect (sparks, pickup bursts, nitro flames). It plays when it is switched on; a
// looping effect plays until stopped, any other one stops by itself after `duration` seconds of
// game time.
#include <vector>

#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace rb {

class Particles : public Component {
public:
    bool playOnEnable = true;
    bool loop = true;
    float duration = 1.f;
    float rate = 20.f;  // particles per second while playing
    glm::vec4 color{1.f};

    void play();  // restarts from the beginning
    void stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds since play, wrapped by the loop

    // Effects that are enabled and active in the hierarchy, in the order they were switched on.
    static const std::vector<Particles*>& active();

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool playing_ = false;
    float time_ = 0.f;
};

}  // namespace rb
