#pragma once
// A sweep of light across a UI element. The effect is on while the component is enabled (game
// code switches it with setEnabled); the drawing reads phase(). It runs on real time so a
// paused game still shines.
#include "platform/core/component.h"

namespace rb {

class Shine : public Component {
public:
    float speed = 1.f;  // sweeps per second

    bool shining() const { return isActiveAndEnabled(); }
    float phase() const { return phase_; }  // 0..1 across the element

    void onEnable() override { phase_ = 0.f; }
    void update() override;

private:
    float phase_ = 0.f;
};

}  // namespace rb
