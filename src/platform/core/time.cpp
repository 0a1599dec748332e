/*
 * Stores the time scale, turning negative values and NaN into 0.
 */
#include "platform/core/time.h"

#include <algorithm>

namespace rb {

void Time::setTimeScale(float s) { state().timeScale = std::max(0.f, s); }

}  // namespace rb
