/*
 * The constructor binds the routine under the name that start() launches it by; after 1.5 seconds
 * it requests the menu scene.
 */
#include "game/menus/splash_wait.h"
#include "game/profile/game_types.h"

#include "platform/core/engine.h"

namespace rb::game {

Splash_wait::Splash_wait() { bindRoutine("Loading_Wait", &Splash_wait::Loading_Wait); }

void Splash_wait::start() { startRoutine("Loading_Wait"); }

Routine Splash_wait::Loading_Wait() {
    co_await seconds(1.5);
    gameObject().engine().loadSceneAsync(kMenuScene);
}

}  // namespace rb::game
