/*
 * Fetches an on/off flag for interstitials from a server and keeps it in ConfigAd. DelayStart
 * builds the address and starts the GetAdStatusFromServer routine, which waits, sends, retries
 * after connection errors and passes the reply's text to AdStatusResponse::parse. OnAdShown reads
 * whatever ConfigAd holds at that moment, so a call made before the reply has landed goes by the
 * earlier value.
 */
#include "game/ads/remote_server_ads.h"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/core/references.h"
#include "platform/net/web_request.h"
#include "platform/services/device.h"

namespace rb::game {

AdStatusResponse AdStatusResponse::parse(const std::string& body) {
    if (body.find_first_not_of(" \t\r\n") == std::string::npos)
        throw std::runtime_error("JSON parse error: The document is empty.");
    JsonFault fault;
    std::optional<nlohmann::json> parsed = tryParseJson(body, fault);
    if (!parsed)
        throw std::runtime_error(fmt::format("JSON parse error: line {}, column {}: {}", fault.line, fault.column,
                                             fault.problem));
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) throw std::runtime_error("JSON must represent an object type.");
    AdStatusResponse out;
    // A missing key is accepted and leaves the member's default; a key holding anything but true
    // or false, null included, throws.
    if (auto it = j.find("Ad_Status"); it != j.end()) {
        if (!it->is_boolean()) throw std::runtime_error("JSON parse error: \"Ad_Status\" is not a boolean.");
        out.Ad_Status = it->get<bool>();
    }
    return out;
}

void RemoteServerAds::awake() {
    instance = this;
    rb::dontDestroyOnLoad(gameObject());
}

void RemoteServerAds::listReferences(ReferenceList& refs) const { refs("baseUrl", !baseUrl.empty()); }

void RemoteServerAds::DelayStart() {
    const std::string url = baseUrl + Device::current().packageId();
    Log::info("Full API URL: " + url);
    startRoutine(GetAdStatusFromServer(url));
}

// The address is taken by value because the routine outlives DelayStart's local string across its
// waits.
Routine RemoteServerAds::GetAdStatusFromServer(std::string url) {
    int requestFailedIndex = 0;
    co_await seconds(kStepWait);
    for (;;) {
        std::shared_ptr<WebRequest> request = WebRequest::get(url);
        co_await seconds(kStepWait);
        co_await request->send();
        co_await seconds(kStepWait);
        if (request->result() == WebResult::ConnectionError) {
            // A phone without a network is an everyday case, not a fault of the game.
            Log::warning("Error fetching ad status: " + request->error());
            // Tested before the count goes up, so kRetries counts repeats, not requests: with 2,
            // the third failure ends the routine.
            if (requestFailedIndex >= kRetries) co_return;
            ++requestFailedIndex;
            // The next send comes kRetryWait plus two kStepWait after the failure, the second one
            // at the top of the loop.
            co_await seconds(kRetryWait);
            co_await seconds(kStepWait);
            continue;
        }
        // A reply with an error status is read all the same: the server may still say yes.
        try {
            // A parse that throws skips the assignment, so ConfigAd keeps its value, and a bad
            // reply is not retried.
            ConfigAd = AdStatusResponse::parse(request->text()).Ad_Status;
        } catch (const std::exception& e) {
            Log::error(e.what());
            co_return;
        }
        Log::info(std::string("Ad_Status fetched from server: ") + (ConfigAd ? "True" : "False"));
        co_return;
    }
}

void RemoteServerAds::OnAdShown() {
    if (ConfigAd)
        ShowInterstitialAd();
    else
        Log::info("Interstitial ad is disabled via server.");
}

void RemoteServerAds::ShowInterstitialAd() { Log::info("Showing interstitial ad..."); }

}  // namespace rb::game
