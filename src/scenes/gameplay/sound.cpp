/*
 * Creates the run's sound object, with a SoundsManager and five child audio sources, and loads the
 * clips the manager refers to. The sources are separate so that music, engine, booster, pickups
 * and general effects can each have their own volume. The manager is handed to the GameManager at
 * the end, and the pause panel and its settings read their sources through it, so this has to run
 * before they are built.
 */
#include <memory>
#include <string>

#include "art/art.h"
#include "game/audio/sounds_manager.h"
#include "game/run/game_manager.h"
#include "platform/audio/audio_source.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

std::shared_ptr<AudioClip> clip(const std::string& name) { return art::clip(name); }

// Sources start silent and play once unless the caller asks for a loop; the scene's object owns
// the source, so the reference lasts as long as that object.
AudioSource& source(Scene& s, const std::string& name, Transform& parent, bool loop = false) {
    auto& a = s.createObject(name, &parent).addComponent<AudioSource>();
    a.playOnAwake = false;
    a.setLoop(loop);
    return a;
}

}  // namespace

SoundsManager& buildSound(Scene& s, GameManager& gm) {
    GameObject& o = s.createObject("SoundsManager");
    auto& sm = o.addComponent<SoundsManager>();
    sm.audioSource = &source(s, "audioSource", o.transform());
    auto& engine = source(s, "EngineSource", o.transform(), true);
    engine.setClip(clip("engine_loop"));
    engine.setVolume(0.6f);
    sm.EngineSource = &engine;
    auto& bg = source(s, "bgSource", o.transform(), true);
    bg.setClip(clip("gameplay_music"));
    // Undoes the default set by source, so the music starts by itself while the engine loop waits
    // to be played.
    bg.playOnAwake = true;
    sm.bgSource = &bg;
    sm.boosterSource = &source(s, "boosterSource", o.transform());
    sm.pickUpSource = &source(s, "pickUpSource", o.transform());
    sm.InClip = clip("InClip");
    sm.OutClip = clip("OutClip");
    sm.BtnSound = clip("BtnSound");
    sm.TickSound = clip("TickSound");
    sm.Right = clip("Right");
    sm.Left = clip("Left");
    sm.Purchase = clip("Purchase");
    sm.Sensitivity = clip("Sensitivity");
    sm.crashSound = clip("crashSound");
    sm.PassCarSound = clip("PassCarSound");
    sm.prefectSound = clip("prefectSound");
    sm.BrakeSound = clip("BrakeSound");
    sm.resumesound = clip("resumesound");
    sm.carPurchaseSound = clip("carPurchaseSound");
    sm.startGamesound = clip("startGamesound");
    sm.BoosterpickupSound = clip("BoosterpickupSound");
    sm.CoinPickUpSound = clip("CoinPickUpSound");
    gm.SoundMg = &sm;
    // The same source the manager holds, not a second one, so a change made through either handle
    // affects both.
    gm.EngineSource = sm.EngineSource;
    return sm;
}

}  // namespace rb::scenes
