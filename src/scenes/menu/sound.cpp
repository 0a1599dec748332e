#include "art/art.h"
#include "game/audio/sounds_manager.h"
#include "game/menus/main_menu_script.h"
#include "platform/audio/audio_source.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

// The menu tune and the effects source the settings turn up and down; the same sources carry
// the garage's purchase sound.
void buildMenuSound(Menu& m) {
    GameObject& o = m.s.createObject("SoundsManager");
    auto& sm = o.addComponent<SoundsManager>();
    auto& music = m.s.createObject("BGMusic", &o.transform()).addComponent<AudioSource>();
    music.setClip(art::clip("menu_music"));
    music.setLoop(true);
    music.playOnAwake = true;
    auto& effects = m.s.createObject("SFXSOund", &o.transform()).addComponent<AudioSource>();
    effects.playOnAwake = false;
    sm.bgSource = &music;
    sm.audioSource = &effects;
    sm.BtnSound = art::clip("BtnSound");
    sm.Purchase = art::clip("Purchase");
    sm.carPurchaseSound = art::clip("carPurchaseSound");
    m.menu.BGMusic = &music;
    m.menu.SFXSOund = &effects;
    m.sound = &sm;
}

}  // namespace rb::scenes
