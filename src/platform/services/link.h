#pragma once
// Opening a web or store address with the system's link handler. Only http, https and market
// addresses are opened; anything else is refused, so a bad setting cannot start a local program
// or open a file. Headless nothing is started and the address is only logged.
#include <string>
#include <string_view>

namespace rb {

// Opens `url` with the desktop's handler; false when it was refused or could not be started.
bool openLink(const std::string& url);

// An http, https or market address (scheme case-insensitive) with something after "://".
bool isOpenableLink(std::string_view url);

class LinkOpener {
public:
    // The app says whether it runs in a window; until then links are only logged.
    static void setHeadless(bool headless);
    static bool headless();
};

}  // namespace rb
