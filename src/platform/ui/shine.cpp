/*
 * Advances a looping phase by unscaled time.
 */
#include "platform/ui/shine.h"

#include <cmath>

#include "platform/core/time.h"

namespace rb {

void Shine::update() {
    phase_ = std::fmod(phase_ + Time::unscaledDeltaTime() * speed, 1.f);
    // fmod keeps the sign, so with a negative speed -0.25 becomes 0.75.
    if (phase_ < 0.f) phase_ += 1.f;
}

}  // namespace rb
