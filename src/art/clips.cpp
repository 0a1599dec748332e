// Every sound clip the scenes play, by name. Until each gets its own sound it is silence of the
// length the effect will have.
#include "art/art_tables.h"

namespace rb::art::detail {
namespace {

ClipEntry silent(std::string_view name, float seconds) {
    return {name, [seconds](std::string_view n) { return AudioClip::silence(std::string(n), seconds); }};
}

const ClipEntry kClips[] = {
    // Music and loops.
    silent("menu_music", 60.f), silent("gameplay_music", 60.f), silent("engine_loop", 2.f),
    silent("cockpit_hum", 2.f),
    // Interface.
    silent("click", 0.08f), silent("InClip", 0.4f), silent("OutClip", 0.6f), silent("BtnSound", 0.1f),
    silent("TickSound", 0.08f), silent("Right", 1.2f), silent("Left", 0.3f), silent("Purchase", 0.5f),
    silent("Sensitivity", 0.2f), silent("resumesound", 0.3f), silent("carPurchaseSound", 0.35f),
    silent("startGamesound", 0.8f),
    // Driving.
    silent("crashSound", 0.9f), silent("PassCarSound", 0.5f), silent("prefectSound", 1.f),
    silent("BrakeSound", 0.7f), silent("BoosterpickupSound", 0.4f), silent("CoinPickUpSound", 0.2f),
};

}  // namespace

std::span<const ClipEntry> clipTable() { return kClips; }

}  // namespace rb::art::detail
