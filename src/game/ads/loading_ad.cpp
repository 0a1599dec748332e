/*
 * Every enable starts a new routine, which waits kStep twice before deactivating its object.
 */
#include "game/ads/loading_ad.h"

#include "platform/core/game_object.h"

namespace rb::game {

void Loading_ad::onEnable() { startRoutine(load_inter()); }

Routine Loading_ad::load_inter() {
    co_await seconds(kStep);
    co_await seconds(kStep);
    gameObject().setActive(false);
}

}  // namespace rb::game
