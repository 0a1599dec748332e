/*
 * Turns numbers into display text that is either whole or as short as the float allows. NaN and
 * infinities become fixed words before any digits are produced.
 */
#include "game/run/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include <fmt/format.h>

namespace rb::game {

std::string formatF0(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double r = std::round(value);
    if (r == 0) r = 0;  // drops the sign of -0
    // The largest double has 309 digits before the point, so sign and terminator still fit.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", r);
    return buf;
}

std::string formatReached(double value) { return formatF0(std::isfinite(value) ? std::trunc(value) : value); }

std::string formatGeneral(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0";
    const float mag = std::fabs(value);
    char buf[64];
    if (mag >= 1e-5f && mag < 1e15f) {
        auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
        // to_chars writes no terminator, so the end comes from res.ptr.
        return std::string(buf, res.ptr);
    }
    // Shortest mantissa in scientific form, then the exponent written as sign and two digits.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view s(buf, static_cast<std::size_t>(res.ptr - buf));
    const auto e = s.find('e');
    int exponent = 0;
    // from_chars accepts a minus but not a plus, so a plus is stepped over. 2.5e-07 gives mantissa
    // 2.5 and exponent -7, written as "2.5E-07".
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
    return fmt::format("{}E{}{:02}", s.substr(0, e), exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
}

}  // namespace rb::game
