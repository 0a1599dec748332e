/*
 * Publishes the gear table through a static handle at start.
 */
#include "game/vehicle/player_gear_system.h"

namespace rb::game {

void PlayerGearSystem::start() { instance = this; }

}  // namespace rb::game
