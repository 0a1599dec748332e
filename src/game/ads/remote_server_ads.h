#pragma once
// The remote switch for interstitials: one GET of the maker's ad-configuration endpoint, whose
// JSON reply carries "Ad_Status". Lives across scene loads; the newest copy becomes `instance`
// and earlier ones stay alive, so the last fetch to finish decides `ConfigAd`. Its operations
// are entry points for scene-bound events.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rb::game {

struct AdStatusResponse {
    bool Ad_Status = false;  // false when the key is absent

    // Throws std::runtime_error (with the reason) for an empty body, malformed JSON, a value that
    // is not an object or an "Ad_Status" that is not a boolean.
    static AdStatusResponse parse(const std::string& body);
};

class RemoteServerAds : public Component {
public:
    static inline Handle<RemoteServerAds> instance;

    bool ConfigAd = true;  // set by the scene until a fetch succeeds

    // Scene data: "https://host/api/get_app/"; the package identifier is appended as it is.
    void setBaseUrl(std::string url) { baseUrl = std::move(url); }

    void awake() override;
    void listReferences(ReferenceList& refs) const override;

    void DelayStart();
    Routine GetAdStatusFromServer(std::string url);
    void OnAdShown();
    void ShowInterstitialAd();
    void MenuCounterAd() {}

    static constexpr float kStepWait = 0.3f;
    static constexpr float kRetryWait = 60.f;
    static constexpr int kRetries = 2;  // after the first attempt

private:
    std::string baseUrl;
};

}  // namespace rb::game
