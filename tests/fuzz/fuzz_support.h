#pragma once
// What every target checks: an input either loads, and then holds what its loader promises, or
// fails with one DataError line that starts with the file's name. Anything else (another
// exception, a sanitizer report, a broken promise) is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/json_file.h"

namespace rb::fuzz {

inline const std::string kFile = "fuzzed.json";

[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

inline void expect(bool ok, const char* promise) {
    if (!ok) finding(std::string("a loaded input breaks a promise: ") + promise);
}

inline bool finite(double v) { return std::isfinite(v); }

template <class Parse, class Check>
int fuzzOne(const std::uint8_t* data, std::size_t size, Parse parse, Check check) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        check(parse(text, kFile));
    } catch (const DataError& e) {
        const std::string message = e.what();
        if (message.rfind(kFile + ": ", 0) != 0) finding("a fault that does not name the file: " + message);
        if (message.find_first_of("\r\n") != std::string::npos) finding("a fault over several lines: " + message);
    }
    return 0;
}

}  // namespace rb::fuzz
