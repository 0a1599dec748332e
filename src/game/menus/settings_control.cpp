/*
 * Moves values between the sliders, the preferences store and the two audio sources. The free
 * functions in `settings` get their widgets as arguments and keep no state, so the component only
 * passes its handles in. Opening the panel reads the stored scheme and slider values; after that
 * the handlers deal with single changes, while save and reset write all four slider values
 * together.
 */
#include "game/menus/settings_control.h"

#include <string>

#include "game/profile/game_stats.h"
#include "game/run/number_format.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"
#include "platform/ui/text.h"

namespace rb::game {

namespace settings {

namespace {
const glm::vec4 kWhite{1.f};
const glm::vec4 kYellow{1.f, 0.92156863f, 0.015686275f, 1.f};

void mark(Image& img, bool selected) {
    const glm::vec4 colour = selected ? kYellow : kWhite;
    img.transform().setLocalScale(glm::vec3(selected ? 1.2f : 1.f));
    img.color = colour;
    // The first child holds the label, on it or deeper down.
    const auto& children = img.transform().children();
    // An image without children, or without a text below its first child, still gets its own
    // colour and scale.
    if (!children.empty())
        if (Text* label = children.front()->gameObject().getComponentInChildren<Text>(true)) label->color = colour;
}
}  // namespace

void selectControl(const std::vector<Handle<Image>>& buttons, int i) {
    GameStats::ControlSelection(i);
    // Clearing all images first means the earlier choice needs no tracking. The chosen one must be
    // marked last, or this loop would turn it white again.
    for (const Handle<Image>& b : buttons) mark(*b, false);
    mark(*buttons.at(static_cast<std::size_t>(i)), true);
}

void loadSliders(Slider& sfx, Slider& music, Slider& nos, Slider& pickups) {
    const Prefs& p = Prefs::current();
    sfx.setValue(p.getFloat("Sound"));
    music.setValue(p.getFloat("Music"));
    nos.setValue(p.getFloat("Nos"));
    pickups.setValue(p.getFloat("pickups"));
}

void storeSliders(const Slider& sfx, const Slider& music, const Slider& nos, const Slider& pickups) {
    Prefs& p = Prefs::current();
    p.setFloat("Music", music.value());
    p.setFloat("Sound", sfx.value());
    p.setFloat("Nos", nos.value());
    p.setFloat("pickups", pickups.value());
}

void reset(Slider& sfx, Slider& music, Slider& nos, Slider& pickups, AudioSource& bgMusic, AudioSource& sfxSound) {
    music.setValue(kResetMusic);
    sfx.setValue(kResetSound);
    nos.setValue(kResetNos);
    pickups.setValue(kResetPickups);
    // The sources take the values read back from the sliders, so sound and slider agree after the
    // reset.
    bgMusic.setVolume(music.value());
    sfxSound.setVolume(sfx.value());
    storeSliders(sfx, music, nos, pickups);
}

}  // namespace settings

void SettingsControl::onEnable() {
    // Writes back the value it has just read, so the stored scheme stays the same and only the
    // marking changes. A profile without the key reads 0, which marks the first image.
    ControlSet(GameStats::ControlSelection());
    settings::loadSliders(*SFX, *Music, *Nos, *Pickups);
}

void SettingsControl::ControlSet(int i) { settings::selectControl(ControlButtons, i); }

void SettingsControl::SetMusic() {
    BGMusic->setVolume(Music->value());
    Prefs::current().setFloat("Music", Music->value());
}

// Heard at once; stored only by save or reset.
void SettingsControl::SetSFX() { SFXSOund->setVolume(SFX->value()); }

void SettingsControl::NosControl() {
    if (isGameplay) Prefs::current().setFloat("Nos", Nos->value());
}

void SettingsControl::PickUpControl() {
    if (isGameplay) Prefs::current().setFloat("pickups", Pickups->value());
}

void SettingsControl::SaveSettings() {
    settings::storeSliders(*SFX, *Music, *Nos, *Pickups);
    // The log lines read the store again instead of the sliders, so they show what was kept.
    const Prefs& p = Prefs::current();
    Log::info("Music Slider Value =" + formatGeneral(p.getFloat("Music")));
    Log::info("Sound Slider Value =" + formatGeneral(p.getFloat("Sound")));
    Log::info("NOS Slider Value =" + formatGeneral(p.getFloat("Nos")));
}

void SettingsControl::ResetButton() { settings::reset(*SFX, *Music, *Nos, *Pickups, *BGMusic, *SFXSOund); }

void SettingsControl::listReferences(ReferenceList& refs) const {
    refs("Music", Music)("SFX", SFX)("Nos", Nos)("Pickups", Pickups)("BGMusic", BGMusic)("SFXSOund", SFXSOund)
        ("ControlButtons", ControlButtons);
}

}  // namespace rb::game
