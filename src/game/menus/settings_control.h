#pragma once
// A settings panel of its own (the gameplay scene's, on the pause panel): four volume sliders and
// the control scheme images. Values are read from the store when the panel opens; music, the
// scheme and, in the gameplay scene, nitro and pickups are stored as they change, the rest by
// save or reset. The steps it shares with the menu's settings live in `settings`.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace rb::game {

namespace settings {

inline constexpr float kResetMusic = 0.65f;
inline constexpr float kResetSound = 0.4f;
inline constexpr float kResetNos = 0.5f;
inline constexpr float kResetPickups = 0.5f;

// Stores scheme `i` and marks its image: yellow at 1.2 with a yellow label, the others white.
void selectControl(const std::vector<Handle<Image>>& buttons, int i);
// The four sliders take "Sound", "Music", "Nos", "pickups" (each notifies its handler).
void loadSliders(Slider& sfx, Slider& music, Slider& nos, Slider& pickups);
// "Music", "Sound", "Nos", "pickups" := the four slider values.
void storeSliders(const Slider& sfx, const Slider& music, const Slider& nos, const Slider& pickups);
// The reset values into the sliders, the two sources and the store; the scheme stays.
void reset(Slider& sfx, Slider& music, Slider& nos, Slider& pickups, AudioSource& bgMusic, AudioSource& sfxSound);

}  // namespace settings

class SettingsControl : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<Slider> Music;
    Handle<Slider> SFX;
    Handle<Slider> Nos;
    Handle<Slider> Pickups;
    Handle<AudioSource> BGMusic;
    Handle<AudioSource> SFXSOund;
    std::vector<Handle<Image>> ControlButtons;  // one per control scheme; its first child holds the label
    bool isGameplay = false;

    void onEnable() override;

    void ControlSet(int i);
    void SetMusic();
    void SetSFX();
    void NosControl();
    void PickUpControl();
    void SaveSettings();
    void ResetButton();
};

}  // namespace rb::game
