#pragma once
// The two number forms of the run's texts: whole numbers ("F0") and the shortest plain form that
// shows only the digits needed (30, 2.5).
#include <string>

namespace rb::game {

// Fixed point without decimals, rounded to the nearest whole number (halves away from zero).
// A value that rounds to zero reads "0", never "-0".
std::string formatF0(double value);

// The shortest form that reads back as the same float: 2.5 -> "2.5", 3 -> "3", 30 -> "30".
// Very large or very small magnitudes use an exponent ("1E+15", "1E-05").
std::string formatGeneral(float value);

}  // namespace rb::game
