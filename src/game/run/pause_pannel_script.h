#pragma once
// Sits on the pause panel and notes the stored sound levels each time the panel opens.
#include "platform/core/references.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb::game {

class PausePannelScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    // Wired in the scene but not used by the panel.
    Handle<AudioSource> Music_aud;
    Handle<AudioSource> SFX_aud;
    Handle<AudioSource> Nos_aud;
    Handle<AudioSource> Pickups_aud;

    void onEnable() override;
};

}  // namespace rb::game
