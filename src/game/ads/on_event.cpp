#include "game/ads/on_event.h"

namespace rb::game::KorrinGameSet {

// Each hook raises its own list and nothing else; the trigger hooks do not look at the collider.
void OnEvent::onEnable() { events.onEnable.invoke(); }
void OnEvent::onDisable() { events.onDisable.invoke(); }
void OnEvent::onTriggerEnter(Collider&) { events.onTriggerEnter.invoke(); }
void OnEvent::onTriggerExit(Collider&) { events.onTriggerExit.invoke(); }

}  // namespace rb::game::KorrinGameSet
