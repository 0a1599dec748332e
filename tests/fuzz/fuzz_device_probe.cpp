// The device check's connectivity probe against any reply a server or a network can give: the
// first byte decides whether a connection is made, the next two give the status code, the rest
// is the body. The reply
// reaches the probe the way the HTTP backend delivers it, through a run of the engine.
#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "game/ads/device_manager.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/net/web_request.h"
#include "platform/platform.h"

namespace {

using rb::WebResult;

// Answers every request with the reply under test, classified as the real backend classifies
// it: a body past the request's limit is cut and marked, an error status is a protocol error.
class ReplyBackend final : public rb::HttpBackend {
public:
    bool connected = true;
    long code = 200;
    std::string body;

    void start(std::shared_ptr<rb::WebRequest> request) override { queue_.push_back(std::move(request)); }
    void pump() override {
        auto due = std::move(queue_);
        queue_.clear();
        for (auto& r : due) {
            if (!connected) {
                r->complete(WebResult::ConnectionError, 0, {}, "fuzzed: no connection");
                continue;
            }
            std::string b = body;
            WebResult res = code >= 400 ? WebResult::ProtocolError : WebResult::Success;
            if (r->maxBodyBytes && b.size() > r->maxBodyBytes) {
                b.resize(r->maxBodyBytes);
                res = WebResult::DataProcessingError;
            }
            r->complete(res, code, std::move(b), res == WebResult::Success ? "" : "fuzzed failure");
        }
    }
    std::size_t pending() const override { return queue_.size(); }

private:
    std::vector<std::shared_ptr<rb::WebRequest>> queue_;
};

ReplyBackend gBackend;

rb::Platform& platform() {
    static rb::Platform p([] {
        rb::PlatformOptions o;
        o.http = &gBackend;
        return o;
    }());
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    gBackend.connected = data[0] % 4 != 0;
    gBackend.code = (data[1] << 8 | data[2]) % 1000;
    gBackend.body.assign(reinterpret_cast<const char*>(data + 3), size - 3);

    rb::Engine& engine = platform().engine();
    platform().prefs().setInt(rb::game::DeviceManager::kKey, 0);
    rb::GameObject& obj = engine.createObject("DeviceManager");
    auto& dm = obj.addComponent<rb::game::DeviceManager>();
    dm.probeUrl = "https://probe.example/";
    for (int i = 0; i < 6 && !dm.probeDone(); ++i) engine.runFrame(1.f / 60.f);

    rb::fuzz::expect(dm.probeDone(), "the probe ends with the reply");
    // A long page is cut to what the probe reads; that still counts as a reply.
    const bool good = gBackend.connected && gBackend.code >= 200 && gBackend.code <= 298;
    rb::fuzz::expect(dm.isInternetAvailable() == good, "online exactly when a 2xx reply came");
    engine.destroy(obj);
    engine.runFrame(1.f / 60.f);
    return 0;
}
