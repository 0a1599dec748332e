/*
 * Opens the given address; a standard exception on the way is logged and does not reach the
 * caller.
 */
#include "game/ads/inhouse_ad_link.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/services/link.h"

namespace rb::game {

void InhouseAdLink::Openlink(const std::string& url) {
    try {
        openLink(url);
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

}  // namespace rb::game
