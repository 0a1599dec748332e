/*
 * Reads three stored volume levels from the preferences and logs them whenever the component is
 * enabled. It changes neither the preferences nor the audio sources it holds, which appear here
 * just as listed references.
 */
#include "game/run/pause_pannel_script.h"

#include <string>

#include "game/run/number_format.h"
#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace rb::game {

void PausePannelScript::onEnable() {
    Prefs& prefs = Prefs::current();
    Log::info("Music Slider Value =" + formatGeneral(prefs.getFloat("Music")));
    Log::info("Sound Slider Value =" + formatGeneral(prefs.getFloat("Sound")));
    Log::info("NOS Slider Value =" + formatGeneral(prefs.getFloat("Nos")));
}

void PausePannelScript::listReferences(ReferenceList& refs) const {
    refs("Music_aud", Music_aud)
        ("SFX_aud", SFX_aud)
        ("Nos_aud", Nos_aud)
        ("Pickups_aud", Pickups_aud);
}

}  // namespace rb::game
