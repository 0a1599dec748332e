/*
 * Forwards event names to the current analytics service, looked up on each call; a gameplay event
 * also gets the selected level, read at that moment, as its prefix.
 */
#include "game/ads/analytics_manager.h"

#include "game/profile/my_global_values.h"
#include "platform/services/analytics.h"

namespace rb::game::KorrinPkg {

void AnalyticsManager::awake() { Instance = this; }

void AnalyticsManager::SimpleEvent(const std::string& str) { AnalyticsService::current().customEvent(str); }

void AnalyticsManager::GameplayEvent(const std::string& str) {
    AnalyticsService::current().customEvent(std::to_string(MyGlobalValues::selectedLvl) + "-" + str);
}

}  // namespace rb::game::KorrinPkg
