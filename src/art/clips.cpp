// Every sound clip the scenes play, by name, and the sound made for it (sounds.h).
#include "art/art_tables.h"
#include "art/sounds.h"

namespace rb::art::detail {
namespace {

// Adapts a sound function, which takes its name as a std::string, to the string_view signature of
// the table. Only the function pointer is captured, so building the table makes no sound; that
// waits until clip() calls `make`.
ClipEntry entry(std::string_view name, sounds::Clip (*make)(std::string)) {
    return {name, [make](std::string_view n) { return make(std::string(n)); }};
}

// Names are matched exactly, including case: "Right" is found, "right" is not. A new clip needs
// only a line here, as clip(), hasClip() and clipNames() all read this array.
const ClipEntry kClips[] = {
    // Music and loops.
    entry("menu_music", sounds::menuTune),
    entry("gameplay_music", sounds::gameplayTune),
    entry("engine_loop", sounds::engineLoop),
    entry("cockpit_hum", sounds::cockpitHum),
    // Interface.
    entry("click", sounds::uiClick),
    entry("BtnSound", sounds::button),
    entry("TickSound", sounds::tick),
    entry("Right", sounds::swishRight),
    entry("Left", sounds::swishLeft),
    entry("Purchase", sounds::purchase),
    entry("Sensitivity", sounds::sensitivity),
    entry("resumesound", sounds::resume),
    entry("carPurchaseSound", sounds::gearShift),
    entry("startGamesound", sounds::startGame),
    entry("prefectSound", sounds::finishFanfare),
    // Driving.
    entry("InClip", sounds::trafficHit),
    entry("OutClip", sounds::nitroStart),
    entry("crashSound", sounds::crash),
    entry("PassCarSound", sounds::nearMiss),
    entry("BrakeSound", sounds::brake),
    entry("BoosterpickupSound", sounds::boosterPickup),
    entry("CoinPickUpSound", sounds::coinPickup),
};

}  // namespace

// The span points into the static array, so entries found through it stay valid while the game
// runs.
std::span<const ClipEntry> clipTable() { return kClips; }

}  // namespace rb::art::detail
