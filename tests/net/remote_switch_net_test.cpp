// The remote ad switch and the device check against real servers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ads/device_manager.h"
#include "game/ads/remote_server_ads.h"
#include "net/net_fixture.h"
#include "net/net_support.h"

namespace rb::game {
namespace {

using rb::test::TestServer;

// Checks how a server's reply changes RemoteServerAds::ConfigAd, and what DeviceManager concludes
// from a probe's status and from the device's name. Each of the two fixtures has a make() that
// puts the inputs in place and then sets a new component going. The tests run frames until the
// request has had its effect and read the outcome from the component, the log or the prefs. Tests
// that go through several cases destroy the component after each one, so that every case starts
// with a new one.
class RemoteSwitchNetTest : public rb::test::NetFixture {
protected:
    // The package name and the base URL must be set before DelayStart(), which joins them into the
    // request URL and has logged it by the time this returns.
    RemoteServerAds& make(bool configAd, const std::string& base, const std::string& package) {
        device_.package = package;
        auto& r = engine().createObject("RemoteServerAds").addComponent<RemoteServerAds>();
        r.ConfigAd = configAd;
        r.setBaseUrl(base);
        r.DelayStart();
        return r;
    }
    // Counts the routines of the whole engine, not of one component, so it tells the end of a
    // fetch only while nothing else runs a routine.
    bool finished() const { return engine_->routineCount() == 0; }
    // A pointer of its own, because finished() is const and engine() is not.
    Engine* engine_ = &engine();
};

TEST_F(RemoteSwitchNetTest, EveryReplyShapeSetsTheSwitchOrLeavesIt) {
    TestServer server({.routes = {
                           {"/api/get_app/com.t.yes", {{"status", 200}, {"body", R"({"Ad_Status": true})"}}},
                           {"/api/get_app/com.t.no", {{"status", 200}, {"body", R"({"Ad_Status": false})"}}},
                           {"/api/get_app/com.t.gone", {{"status", 404}, {"body", R"({"Ad_Status": true})"}}},
                           {"/api/get_app/com.t.nokey", {{"status", 200}, {"body", R"({"ads": true})"}}},
                           {"/api/get_app/com.t.empty", {{"status", 200}, {"body", ""}}},
                           {"/api/get_app/com.t.list", {{"status", 200}, {"body", "[true]"}}},
                           {"/api/get_app/com.t.huge", {{"status", 200}, {"bytes", 10 * 1024 * 1024}}},
                           {"/api/get_app/com.t.unclosed",
                            {{"status", 200}, {"body", "{\"Ad_Status\": \"" + std::string(64 * 1024, 'x')}}},
                       }});
    // Where a reply sets the switch, the row starts from the opposite value, so the change shows.
    // A missing key counts as false (nokey goes from true to false) and the body of a 404 is used
    // like any other. A reply that is not a JSON object leaves the start value alone.
    struct Case {
        const char* package;
        bool start;
        bool end;
        const char* line;
    } cases[] = {
        {"com.t.yes", false, true, "Ad_Status fetched from server: True"},
        {"com.t.no", true, false, "Ad_Status fetched from server: False"},
        {"com.t.gone", false, true, "Ad_Status fetched from server: True"},
        {"com.t.nokey", true, false, "Ad_Status fetched from server: False"},
        {"com.t.empty", true, true, "JSON parse error: The document is empty."},
        {"com.t.list", false, false, "JSON must represent an object type."},
        // Cut off at the body limit: a reply all the same, which does not parse.
        {"com.t.huge", true, true, "JSON parse error"},
        {"com.t.unclosed", false, false, "missing closing quote; last read: '\"xxxxxxxxxxxxxxxxxxxxxxx...'"},
    };
    const std::string base = server.url("/api/get_app/");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package);
        // Without this, the parse error logged for com.t.empty would also satisfy the check for
        // com.t.huge.
        log_.sink().clear();
        RemoteServerAds& r = make(c.start, base, c.package);
        EXPECT_TRUE(log_->contains("Full API URL: " + base + c.package));
        framesUntil([&] { return finished(); });
        EXPECT_TRUE(finished());
        EXPECT_EQ(r.ConfigAd, c.end);
        EXPECT_TRUE(log_->containsSubstring(c.line));
        // This line is kept for requests that got no reply. A 404 or a body that does not parse
        // must not produce it.
        EXPECT_FALSE(log_->containsSubstring("Error fetching ad status: "));
        // Whatever the server sends, the log gets a line a person can read, not the reply.
        for (const auto& l : log_->lines()) EXPECT_LT(l.text.size(), 300u) << l.text.substr(0, 100);
        if (std::string(c.package) == "com.t.no") {
            r.OnAdShown();
            EXPECT_TRUE(log_->contains("Interstitial ad is disabled via server."));
        }
        rb::destroy(r.gameObject());
    }
}

TEST_F(RemoteSwitchNetTest, NoServerGivesThreeErrorsAbout61sApartThenNothing) {
    const std::string base = "http://127.0.0.1:" + std::to_string(rb::test::closedPort()) + "/api/get_app/";
    // Time spent waiting for the refused connection then adds no frames, so the gaps measured
    // below are the component's own waits.
    lockstep = true;
    RemoteServerAds& r = make(true, base, "com.t.yes");
    std::vector<double> at;
    // Kept between calls, so each log line is looked at once, right after the frame that wrote it,
    // and gets that frame's time.
    std::size_t seen = 0;
    framesUntil([&] {
        for (; seen < log_->lines().size(); ++seen)
            if (log_->lines()[seen].text.starts_with("Error fetching ad status: ")) at.push_back(Time::timePrecise());
        return finished();
    });
    ASSERT_EQ(at.size(), 3u);
    // 60 s and three waits of 0.3 s, each rounded up to the 0.1 s frames, and the request's frame.
    EXPECT_NEAR(at[1] - at[0], 61.0, 0.4);
    EXPECT_NEAR(at[2] - at[1], 61.0, 0.4);
    // 700 frames of 0.1 s are 70 s, longer than the gap of 61 s, so a fourth attempt would show
    // up.
    frames(700);
    int errors = 0;
    for (const auto& l : log_->lines()) errors += l.text.starts_with("Error fetching ad status: ") ? 1 : 0;
    EXPECT_EQ(errors, 3);
    EXPECT_TRUE(r.ConfigAd);
}

TEST_F(RemoteSwitchNetTest, ASelfSignedCertificateAndASilentServerAreConnectionErrors) {
    TestServer tls({.routes = {{"/api/get_app/com.t.yes", {{"status", 200}, {"body", R"({"Ad_Status": true})"}}}},
                    .tls = true});
    // The switch starts false and the server would answer true, so a certificate accepted by
    // mistake would flip it.
    RemoteServerAds& r = make(false, tls.url("/api/get_app/"), "com.t.yes");
    framesUntil([&] { return log_->containsSubstring("Error fetching ad status: "); });
    EXPECT_TRUE(log_->containsSubstring("certificate"));
    EXPECT_FALSE(r.ConfigAd);
    rb::destroy(r.gameObject());

    // The game keeps running its frames while the request waits out its time-out.
    rb::test::SilentServer silent;
    log_.sink().clear();
    make(false, silent.url("/api/get_app/"), "com.t.yes");
    // The request times out after the 1 s of wall time set by NetFixture's default configuration.
    // Lockstep is off, so frames go on meanwhile; if a frame blocked on the request, far fewer
    // than 50 would run.
    const int ran = framesUntil([&] { return log_->containsSubstring("Error fetching ad status: "); }, 0.02f);
    // Leaves out the first letter to match both "Timed out" and "timed out".
    EXPECT_TRUE(log_->containsSubstring("imed out")) << (log_->lines().empty() ? "" : log_->lines().back().text);
    EXPECT_GT(ran, 50);
}

// Covers DeviceManager's two jobs: probing for internet access and marking listed devices in the
// prefs.
class DeviceCheckNetTest : public rb::test::NetFixture {
protected:
    // The fields are filled in while the creation batch is still open. The batch closes on return,
    // and the device check has run by then, so fields set by the caller afterwards would come too
    // late for it.
    DeviceManager& make(std::string probe, std::vector<std::string> list = {}) {
        Engine::CreationBatch batch(engine());
        auto& d = engine().createObject("DeviceManager").addComponent<DeviceManager>();
        d.probeUrl = std::move(probe);
        d.deviceList = std::move(list);
        return d;
    }
};

TEST_F(DeviceCheckNetTest, TheProbeCountsStatuses200To298AsAvailable) {
    TestServer server({.routes = {{"/204", {{"status", 204}, {"body", ""}}},
                                  {"/298", {{"status", 298}, {"body", "ok"}}},
                                  {"/299", {{"status", 299}, {"body", "<html>"}}},
                                  {"/page", {{"status", 200}, {"body", "<!doctype html><html>long page</html>"}}},
                                  {"/500", {{"status", 500}, {"body", "down"}}}}});
    // 299 is refused although it is a 2xx status, so the upper bound is exclusive. /404 has no
    // route and must count as unavailable too.
    struct Case {
        const char* path;
        bool available;
    } cases[] = {{"/204", true}, {"/298", true}, {"/page", true}, {"/299", false}, {"/500", false}, {"/404", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        DeviceManager& d = make(server.url(c.path));
        framesUntil([&] { return d.probeDone(); });
        ASSERT_TRUE(d.probeDone());
        EXPECT_EQ(d.isInternetAvailable(), c.available);
        rb::destroy(d.gameObject());
    }
    EXPECT_EQ(log_->lines().size(), 0u);  // no outcome of the probe is logged

    // The read takes ten characters, padded with NULs when the body is shorter.
    std::string text;
    auto& host = make(server.url("/204"));
    // Runs the reader by hand as a routine. It writes into text by reference, so text has to live
    // until the routine ends.
    host.startRoutine(host.GetHtmlFromUri(server.url("/page"), text));
    framesUntil([&] { return !text.empty(); });
    EXPECT_EQ(text, "<!doctype ");
    host.startRoutine(host.GetHtmlFromUri(server.url("/298"), text));
    // The text still holds ten characters from the first read, so waiting for it to be non-empty
    // would end at once. The leading 'o' of "ok" tells the new result from the old '<'.
    framesUntil([&] { return text.size() == 10 && text[0] == 'o'; });
    // Two characters and eight NULs make the ten. The NULs are built by count because a plain
    // literal would end at the first one.
    EXPECT_EQ(text, std::string("ok") + std::string(8, '\0'));
}

TEST_F(DeviceCheckNetTest, ListedDevicesAreMarkedExactlyAndAMarkedDeviceIsLeftAlone) {
    rb::test::SilentServer probe;
    // A match needs the whole name in the same case, at any position in the list: "SM-J200G" is
    // found as the second entry, while "sm-j200g" is not found at all.
    struct Case {
        const char* name;
        std::vector<std::string> list;
        int marker;
    } cases[] = {
        {"SM-J200G", {"Moto E4", "SM-J200G"}, 1},
        {"sm-j200g", {"SM-J200G"}, 0},
        {"SM-J200G", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker stays in the prefs from case to case, and a device already marked is passed
        // over, so each case has to start from 0.
        prefs().setInt("RemoveAds", 0);
        device_.name = c.name;
        DeviceManager& d = make(probe.url("/"), c.list);
        // No frame has run since make(), so the marker is written during start-up and does not
        // wait for the probe.
        EXPECT_EQ(prefs().getInt("RemoveAds"), c.marker);
        rb::destroy(d.gameObject());
        frames(1);
    }
    // Compared with later instead of expecting zero, as probes from the cases above may still be
    // counted.
    const std::size_t before = http_.pending();
    prefs().setInt("RemoveAds", 1);
    device_.name = "Unlisted";
    // The name is on the list here, so the marker would read 1 either way. The unchanged request
    // count and the unfinished probe are what show that the device was left alone.
    DeviceManager& marked = make(probe.url("/"), {"Unlisted"});
    frames(3);
    EXPECT_EQ(http_.pending(), before);  // not probed
    EXPECT_FALSE(marked.probeDone());
    EXPECT_EQ(prefs().getInt("RemoveAds"), 1);
}

}  // namespace
}  // namespace rb::game
