#pragma once
// A particle effect (sparks, pickup bursts, nitro flames). It plays when it is switched on; a
// looping effect plays until stopped, any other one emits for `duration` seconds of game time and
// plays on until the last particle it emitted has faded, `lifetime` later.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"

namespace rb {

class Particles : public Component {
public:
    bool playOnEnable = true;
    bool loop = true;
    // A looping effect that starts as if it had played one `lifetime` already: snow that is
    // falling when a view comes on, instead of beginning to fall then.
    bool prewarm = false;
    float duration = 1.f;
    float rate = 20.f;  // particles per second while playing
    glm::vec4 color{1.f};

    // How the drawn particles look; the simulation above does not depend on them. Each particle
    // leaves the object's origin (or a random point of `emitBox` around it) along `direction`
    // (in the object's space) at `speed`, scattered by `spread` (0 a straight jet, 1 every way),
    // falls with `gravity`, grows from `size` to `endSize` and fades out over `lifetime` seconds.
    // With `worldSpace` particles keep the speed the object had when they left it, so a moving
    // emitter leaves them behind; without, they travel with the object (snow around a camera).
    glm::vec3 direction{0.f, 1.f, 0.f};
    float speed = 3.f;
    float spread = 0.4f;
    float gravity = 0.f;
    float lifetime = 0.6f;
    float size = 0.3f;
    float endSize = 0.1f;
    glm::vec3 emitBox{0.f};
    bool additive = true;  // glowing (flames, sparks) rather than covering (snow, smoke)
    bool worldSpace = true;

    void play();  // restarts from the beginning
    void stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds since play, wrapped by the loop
    float elapsed() const { return elapsed_; }  // seconds since play (and the prewarm), not wrapped

    // Effects that are enabled and active in the hierarchy, in the order they were switched on.
    static const std::vector<Particles*>& active();

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool playing_ = false;
    float time_ = 0.f;
    float elapsed_ = 0.f;
};

}  // namespace rb
