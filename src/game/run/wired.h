#pragma once
// A catalogue record the scene must have wired into a component; a missing one is a logged
// failure of the handler that needed it, not a crash.
#include <stdexcept>
#include <string>

namespace rb::game {

template <class T>
T& wired(T* record, const char* what) {
    if (!record) throw std::runtime_error(std::string(what) + " is not set");
    return *record;
}

}  // namespace rb::game
