#pragma once
// Small pieces the result screens share.
#include <stdexcept>
#include <string>

namespace rb::game {

// Writes "Mode", the list the menu reopens after a run: "Mission" or "Challange" by the boot
// object's game type, and "Endless" only where the panel knows endless runs (the fail panel);
// other game types leave it as it was.
void rememberModeForMenu(bool endlessRuns);

// A catalogue record the scene must have wired into a component; a missing one is a logged
// failure of the handler that needed it, not a crash.
template <class T>
T& wired(T* record, const char* what) {
    if (!record) throw std::runtime_error(std::string(what) + " is not set");
    return *record;
}

}  // namespace rb::game
