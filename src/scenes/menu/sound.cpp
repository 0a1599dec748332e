#include <memory>
#include <utility>

#include "art/art.h"
#include "game/audio/sounds_manager.h"
#include "game/menus/main_menu_script.h"
#include "platform/audio/audio_source.h"
#include "platform/store/prefs.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

// The menu's sound controller: the tune at the stored music level and the effects source the
// settings turn up and down, which also carries the garage's purchase sound. It has every source
// and clip a sound controller has, so the run's effects sound the same here.
void buildMenuSound(Menu& m) {
    GameObject& o = m.s.createObject("SoundsManager");
    auto& sm = o.addComponent<SoundsManager>();
    auto source = [&](const char* name) -> AudioSource& {
        auto& a = m.s.createObject(name, &o.transform()).addComponent<AudioSource>();
        a.playOnAwake = false;
        return a;
    };
    AudioSource& music = source("BGMusic");
    music.setClip(art::clip("menu_music"));
    music.setLoop(true);
    music.playOnAwake = true;
    // The tune starts at the stored level; the sound controller applies it again at its start.
    music.setVolume(Prefs::current().getFloat("Music", 0.65f));
    AudioSource& effects = source("SFXSOund");
    sm.bgSource = &music;
    sm.audioSource = &effects;
    sm.EngineSource = &source("EngineSource");
    sm.boosterSource = &source("boosterSource");
    sm.pickUpSource = &source("pickUpSource");
    const std::pair<std::shared_ptr<AudioClip>*, const char*> clips[] = {
        {&sm.InClip, "InClip"}, {&sm.OutClip, "OutClip"}, {&sm.BtnSound, "BtnSound"}, {&sm.TickSound, "TickSound"},
        {&sm.Right, "Right"}, {&sm.Left, "Left"}, {&sm.Purchase, "Purchase"}, {&sm.Sensitivity, "Sensitivity"},
        {&sm.crashSound, "crashSound"}, {&sm.PassCarSound, "PassCarSound"}, {&sm.prefectSound, "prefectSound"},
        {&sm.BrakeSound, "BrakeSound"}, {&sm.resumesound, "resumesound"}, {&sm.carPurchaseSound, "carPurchaseSound"},
        {&sm.startGamesound, "startGamesound"}, {&sm.BoosterpickupSound, "BoosterpickupSound"},
        {&sm.CoinPickUpSound, "CoinPickUpSound"},
    };
    for (auto [field, name] : clips) *field = art::clip(name);
    m.menu.BGMusic = &music;
    m.menu.SFXSOund = &effects;
    m.sound = &sm;
}

}  // namespace rb::scenes
