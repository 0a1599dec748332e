/*
 * Plays a scene's sound effects and sets the stored volumes on its sources. awake makes the newest
 * manager the shared instance, and start fills in missing volume settings before applying them.
 * Most operations send one clip through playOnEffects to audioSource, so they share its volume and
 * mute. The engine sound has its own source and can be controlled apart from them.
 */
#include "game/audio/sounds_manager.h"

#include "platform/audio/vibration.h"
#include "platform/store/prefs.h"

namespace rb::game {

SoundsManager::SoundsManager() {
    // Scene events look these strings up, so renaming a method must leave its string unchanged or
    // the scenes that use it must follow.
    bind("InSound", &SoundsManager::InSound);
    bind("OutSound", &SoundsManager::OutSound);
    bind("BtnClickSound", &SoundsManager::BtnClickSound);
    bind("OnTickSound", &SoundsManager::OnTickSound);
    bind("RightSound", &SoundsManager::RightSound);
    bind("LeftSound", &SoundsManager::LeftSound);
    bind("PurchaseSound", &SoundsManager::PurchaseSound);
    bind("SensitivitySound", &SoundsManager::SensitivitySound);
    bind("CrashSoundFunc", &SoundsManager::CrashSoundFunc);
    bind("EngineSoundFunc", &SoundsManager::EngineSoundFunc);
    bind("PassCarSoundFunc", &SoundsManager::PassCarSoundFunc);
    bind("StartGameSound", &SoundsManager::StartGameSound);
}

void SoundsManager::awake() { instance = this; }

void SoundsManager::start() {
    Prefs& p = Prefs::current();
    // First launch only: a player who turned a volume down to 0 keeps it at 0.
    if (!p.hasKey("Sound")) p.setFloat("Sound", 0.312f);
    // VorpexAdController falls back to the same 0.195 when this key is missing, so change both
    // together.
    if (!p.hasKey("Music")) p.setFloat("Music", 0.195f);
    if (!p.hasKey("Nos")) p.setFloat("Nos", 0.77f);
    if (!p.hasKey("pickups")) p.setFloat("pickups", 0.36f);

    // A source the scene leaves unset is skipped. The reads need no fallback because the lines
    // above made sure that each key exists. EngineSource is left out on purpose of its scene
    // volume.
    if (audioSource) audioSource->setVolume(p.getFloat("Sound"));
    if (bgSource) bgSource->setVolume(p.getFloat("Music"));
    if (pickUpSource) pickUpSource->setVolume(p.getFloat("pickups"));
    if (boosterSource) boosterSource->setVolume(p.getFloat("Nos"));
}

// One-shot playback lets a new effect overlap those still sounding instead of cutting them off.
// Needs audioSource to be set.
void SoundsManager::playOnEffects(const std::shared_ptr<AudioClip>& clip) {
    audioSource->playOneShot(clip);
}

void SoundsManager::InSound() { playOnEffects(InClip); }
void SoundsManager::OutSound() { playOnEffects(OutClip); }
void SoundsManager::BtnClickSound() { playOnEffects(BtnSound); }
void SoundsManager::OnTickSound() { playOnEffects(TickSound); }
void SoundsManager::RightSound() { playOnEffects(Right); }
void SoundsManager::LeftSound() { playOnEffects(Left); }
void SoundsManager::PurchaseSound() { playOnEffects(Purchase); }
void SoundsManager::SensitivitySound() { playOnEffects(Sensitivity); }

// The vibration does not depend on the sound volume: it is requested even when effects are turned
// down to 0.
void SoundsManager::CrashSoundFunc() {
    playOnEffects(crashSound);
    Vibration::vibrate();
}

// Plays the clip already on the source instead of a one-shot, so pausing EngineSource stops the
// engine without touching other effects.
void SoundsManager::EngineSoundFunc() { EngineSource->play(); }
void SoundsManager::PassCarSoundFunc() { playOnEffects(PassCarSound); }
void SoundsManager::StartGameSound() { playOnEffects(startGamesound); }

// Includes clips that have no operation here, such as BrakeSound, because other components play
// them directly.
void SoundsManager::listReferences(ReferenceList& refs) const {
    refs("audioSource", audioSource)
        ("EngineSource", EngineSource)
        ("bgSource", bgSource)
        ("boosterSource", boosterSource)
        ("pickUpSource", pickUpSource)
        ("InClip", InClip)
        ("OutClip", OutClip)
        ("BtnSound", BtnSound)
        ("TickSound", TickSound)
        ("Right", Right)
        ("Left", Left)
        ("Purchase", Purchase)
        ("Sensitivity", Sensitivity)
        ("crashSound", crashSound)
        ("PassCarSound", PassCarSound)
        ("prefectSound", prefectSound)
        ("BrakeSound", BrakeSound)
        ("resumesound", resumesound)
        ("carPurchaseSound", carPurchaseSound)
        ("startGamesound", startGamesound)
        ("BoosterpickupSound", BoosterpickupSound)
        ("CoinPickUpSound", CoinPickUpSound);
}

}  // namespace rb::game
