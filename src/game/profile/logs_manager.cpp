/*
 * Sets the one shared log switch, so the last manager to awake decides.
 */
#include "game/profile/logs_manager.h"

#include "platform/core/log.h"

namespace rb::game::KorrinPkg {

void LogsManager::awake() { Log::setEnabled(enableLogs); }

}  // namespace rb::game::KorrinPkg
