/*
 * Sends the text in message to its own object on start.
 */
#include "game/run/animation_event.h"

#include "platform/core/game_object.h"

namespace rb::game {

void AnimationEvent::start() { gameObject().sendMessage(message); }

}  // namespace rb::game
