/*
 * Turns the boot object's game type into the stored menu mode. An infinite run writes just when
 * the caller passes endlessRuns, so otherwise the value from an earlier run stays.
 */
#include "game/run/wired.h"

#include "game/profile/splash.h"
#include "platform/store/prefs.h"

namespace rb::game {

void rememberModeForMenu(bool endlessRuns) {
    switch (Splash::Instance().gametype) {
        case Splash::Gametype::Mission: Prefs::current().setString("Mode", "Mission"); break;
        case Splash::Gametype::Challenge: Prefs::current().setString("Mode", "Challange"); break;
        case Splash::Gametype::infinite:
            if (endlessRuns) Prefs::current().setString("Mode", "Endless");
            break;
        default: break;
    }
}

}  // namespace rb::game
