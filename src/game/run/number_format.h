#pragma once
// The two number forms of the run's texts: whole numbers ("F0") and the shortest plain form that
// shows only the digits needed (30, 2.5).
#include <string>

namespace rb::game {

// Fixed point without decimals, rounded to the nearest whole number (halves away from zero).
// A value that rounds to zero reads "0", never "-0".
std::string formatF0(double value);

// The whole units reached so far, cut toward zero: progress toward a target shows the target
// only once it is met ("2" at 2.9 of 3), where rounding would show it half a unit early.
std::string formatReached(double value);

// The shortest form that reads back as the same float: 2.5 -> "2.5", 3 -> "3", 30 -> "30".
// Very large or very small magnitudes use an exponent ("1E+15", "1E-05").
std::string formatGeneral(float value);

}  // namespace rb::game
