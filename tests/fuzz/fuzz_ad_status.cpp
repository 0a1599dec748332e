// The remote ad switch's server reply: a JSON object that may carry "Ad_Status".
#include <stdexcept>

#include "fuzz/fuzz_support.h"
#include "game/ads/remote_server_ads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    try {
        const bool on = rb::game::AdStatusResponse::parse(body).Ad_Status;
        rb::fuzz::expect(!on || body.find("true") != std::string::npos, "a yes comes from a true in the reply");
    } catch (const std::runtime_error& e) {
        // The switch logs the reason as one line and keeps its setting.
        const std::string message = e.what();
        if (message.empty() || message.find_first_of("\r\n") != std::string::npos)
            rb::fuzz::finding("a reason that is not one line: " + message);
    }
    return 0;
}
