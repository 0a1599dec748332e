#pragma once
// Marks a device that is on the scene's device list ("RemoveAds" = 1 in the profile) and probes
// whether the internet can be reached. A marked device is left alone for good. The probe is one
// GET on the HTTP worker; its outcome lands a few frames later and nothing waits for it.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rb::game {

class DeviceManager : public Component {
public:
    std::vector<std::string> deviceList;  // scene data: device names, compared exactly
    std::string probeUrl;                 // scene data: a well-known site's home page

    void awake() override;
    void listReferences(ReferenceList& refs) const override;

    bool isInternetAvailable() const { return isInternetAvailable_; }
    bool probeDone() const { return probeDone_; }

    // The first ten characters of the reply to a GET of `resource` (NUL-padded to ten), or the
    // empty text when no reply with a status from 200 to 298 came.
    Routine GetHtmlFromUri(std::string resource, std::string& out);

    static constexpr const char* kKey = "RemoveAds";
    static constexpr std::size_t kReadLength = 10;

private:
    Routine probe();

    bool isInternetAvailable_ = false;
    bool probeDone_ = false;
    std::string probeText_;
};

}  // namespace rb::game
