/*
 * On waking, a device without the stored mark starts a background probe and is compared with the
 * device list; a match stores the mark, and later wakings then return before either step. The
 * probe fills probeText_ and derives the two flags from it.
 */
#include "game/ads/device_manager.h"

#include <algorithm>
#include <memory>

#include "platform/core/references.h"
#include "platform/net/web_request.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"

namespace rb::game {

void DeviceManager::awake() {
    if (Prefs::current().getInt(kKey, 0) != 0) return;
    startRoutine(probe());
    // The list test needs nothing from the probe, so it does not wait for it.
    const std::string name = Device::current().deviceName();
    if (std::find(deviceList.begin(), deviceList.end(), name) != deviceList.end()) Prefs::current().setInt(kKey, 1);
}

void DeviceManager::listReferences(ReferenceList& refs) const { refs("probeUrl", !probeUrl.empty()); }

Routine DeviceManager::probe() {
    co_await GetHtmlFromUri(probeUrl, probeText_);
    // An accepted reply is padded to ten characters, so even a page with an empty body counts as
    // reachable.
    isInternetAvailable_ = !probeText_.empty();
    probeDone_ = true;
}

// The address is taken by value because the routine outlives the call; `out` must outlive the
// routine, as the member probeText_ does for probe().
Routine DeviceManager::GetHtmlFromUri(std::string resource, std::string& out) {
    out.clear();
    std::shared_ptr<WebRequest> request = WebRequest::get(std::move(resource));
    request->maxBodyBytes = kReadLength;  // the rest of the page is never read
    co_await request->send();
    const bool replied = request->result() == WebResult::Success || request->result() == WebResult::DataProcessingError;
    if (!replied || request->responseCode() < 200 || request->responseCode() > 298) co_return;
    out.assign(kReadLength, '\0');
    std::copy_n(request->text().begin(), std::min(kReadLength, request->text().size()), out.begin());
}

}  // namespace rb::game
