/*
 * Each click handler opens its own link as set at the press.
 */
#include "game/ads/in_house_game_links.h"

#include "platform/services/link.h"

namespace rb::game {

void InHouseGameLinks::Link1click() { openLink(link1); }
void InHouseGameLinks::Link2Click() { openLink(link2); }

}  // namespace rb::game
