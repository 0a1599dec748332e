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

}  // namespace rb::game
