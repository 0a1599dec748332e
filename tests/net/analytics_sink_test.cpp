// The analytics sink: its event file, the install id, batches posted to a real endpoint, and the
// bounded queue that carries undelivered events over a restart.
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "net/net_fixture.h"
#include "net/net_support.h"

namespace rb::test {
namespace {

using nlohmann::json;

// Follows an event from customEvent to the server and back into the checks. The sink writes it as
// a JSON line to its event file and, when an endpoint is set, also holds it in a queue until a
// POST is accepted. Frames from NetFixture drive the delivery, TestServer writes the requests it
// gets to the record file, and delivered() reads the names from there. Both files lie in one
// scratch directory per test, so a second sink opened in the same test finds the install id and
// the queue left by the first.
class AnalyticsSinkTest : public NetFixture {
protected:
    // An empty endpoint gives a sink that only writes its file. The service gets the raw pointer
    // while the caller owns the sink, so the result has to be kept for as long as events are sent.
    std::unique_ptr<AnalyticsSink> sink(std::string endpoint, std::size_t limit = 1000) {
        auto s = std::make_unique<AnalyticsSink>(AnalyticsConfig{.file = file, .endpoint = std::move(endpoint),
                                                                 .queueLimit = limit, .retrySeconds = 1});
        AnalyticsService::install(s.get());
        return s;
    }
    // The service is global, so the pointer is taken out again before the next test runs.
    ~AnalyticsSinkTest() override { AnalyticsService::install(nullptr); }
    // The names the server was sent, in order.
    std::vector<std::string> delivered() {
        // Each record line is one request whose body is itself JSON kept as a string, hence the
        // second parse. Batches are flattened, so the result does not depend on how the events
        // were split over requests.
        std::vector<std::string> names;
        for (const auto& l : lines(readAll(record))) {
            json j = json::parse(l);
            EXPECT_EQ(j["path"], "/events");
            const json batch = json::parse(j["body"].get<std::string>());
            for (const auto& e : batch["events"]) names.push_back(e["name"]);
        }
        return names;
    }

    // Declared before the two paths because their initialisers use it.
    ScratchDir dir;
    const std::string file = dir / "analytics.jsonl";
    const std::string record = dir / "posted.jsonl";
};

TEST_F(AnalyticsSinkTest, EachEventIsAJsonLineWithNameTimeAndTheSameInstallId) {
    std::string id;
    {
        // The inner scope ends this sink before the second one opens the same file, as a restart
        // would.
        auto s = sink("");
        id = s->installId();
        s->customEvent("1-mission_start");
        // A quote needs escaping and a lone 0xff byte is not valid UTF-8. Either one written raw
        // would make json::parse throw below.
        s->customEvent("quote \" and \xff");
    }
    auto again = sink("");
    EXPECT_EQ(again->installId(), id);
    again->customEvent("1-mission_end");
    auto got = lines(readAll(file));
    ASSERT_EQ(got.size(), 3u);
    std::vector<std::string> names;
    for (const auto& l : got) {
        json j = json::parse(l);
        names.push_back(j["name"]);
        EXPECT_EQ(j["id"], id);
        // 10 characters of date, the T, 12 of time with milliseconds and the Z make 24.
        EXPECT_EQ(j["time"].get<std::string>().size(), 24u) << j["time"];  // 2024-01-02T03:04:05.678Z
    }
    EXPECT_EQ(names[0], "1-mission_start");
    EXPECT_EQ(names[2], "1-mission_end");
    EXPECT_EQ(id.size(), 36u);
    EXPECT_FALSE(std::filesystem::exists(AnalyticsSink::queuePath(file)) &&
                 !readAll(AnalyticsSink::queuePath(file)).empty());  // no endpoint: nothing queued
}

TEST_F(AnalyticsSinkTest, EventsReachTheEndpointInOrder) {
    TestServer server({.routes = {{"/events", {{"status", 200}, {"body", "{}"}}}}, .record = record});
    auto s = sink(server.url("/events"));
    // A frame after each event lets delivery begin before the next one is added, so the order has
    // to hold across batches as well as inside one.
    for (const char* name : {"1-endless_start", "1-revive", "1-endless_end"}) {
        s->customEvent(name);
        frames(1);
    }
    framesUntil([&] { return s->queued() == 0; });
    EXPECT_EQ(delivered(), (std::vector<std::string>{"1-endless_start", "1-revive", "1-endless_end"}));
    // The queue on disk must be empty too, or the next start would send the events again.
    EXPECT_EQ(readAll(AnalyticsSink::queuePath(file)), "");
}

TEST_F(AnalyticsSinkTest, UndeliveredEventsWaitInABoundedQueueAndGoAfterTheNextStart) {
    // Nothing listens on this port yet. The server below is started on the same one, so the
    // endpoint stays the same over the restart.
    const int port = closedPort();
    const std::string endpoint = "http://127.0.0.1:" + std::to_string(port) + "/events";
    {
        auto s = sink(endpoint, 3);
        // With a limit of 3, the fourth and fifth events push out the oldest, a and b, and leave
        // c, d and e.
        for (const char* name : {"a", "b", "c", "d", "e"}) s->customEvent(name);
        framesUntil([&] { return log_->containsSubstring("Analytics: delivery failed"); });
        // 30 frames of 0.1 s are 3 s of frame time against a retry wait of 1 s.
        frames(30);  // retries fail quietly
        EXPECT_EQ(log_->count(log_->lines().back().text), 1);
        EXPECT_EQ(s->queued(), 3u);
    }
    TestServer server({.routes = {{"/events", {{"status", 200}, {"body", "{}"}}}}, .record = record, .port = port});
    auto s = sink(endpoint, 3);
    // Checked before any frame has run: the queue is already loaded when the constructor returns.
    EXPECT_EQ(s->queued(), 3u);
    framesUntil([&] { return s->queued() == 0; });
    EXPECT_EQ(delivered(), (std::vector<std::string>{"c", "d", "e"}));
    EXPECT_EQ(lines(readAll(file)).size(), 5u);  // the file keeps them all
}

// A batch counts as delivered only when the events themselves reached an endpoint that took them:
// a moved endpoint gets the POST with its body, and a reply that took nothing keeps them queued.
TEST_F(AnalyticsSinkTest, OnlyAnAcceptedPostEmptiesTheQueue) {
    TestServer server({.routes = {{"/events", {{"status", 200}, {"body", "{}"}}},
                                  {"/taken", {{"status", 204}, {"body", ""}}},
                                  {"/moved", {{"status", 301}, {"location", "/events"}}},
                                  {"/found", {{"status", 302}, {"location", "/events"}}},
                                  {"/unchanged", {{"status", 304}}}},
                       .record = record});
    struct Case {
        const char* path;
        bool delivered;
    } cases[] = {{"/taken", true}, {"/moved", true}, {"/found", true}, {"/unchanged", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The record file grows over all cases, so each needs a name of its own: "/taken" gives
        // the event "e/taken" and the file "taken.jsonl". Separate files also keep one case's
        // queue out of the next.
        const std::string name = std::string("e") + c.path;
        const std::string caseFile = dir / (name.substr(2) + ".jsonl");
        AnalyticsSink s({.file = caseFile, .endpoint = server.url(c.path), .retrySeconds = 1});
        AnalyticsService::install(&s);
        // A failure line from an earlier case would end the wait below at once.
        log_.sink().clear();
        s.customEvent(name);
        framesUntil([&] { return s.queued() == 0 || log_->containsSubstring("Analytics: delivery failed"); });
        std::vector<std::string> reached;  // names posted to an endpoint that answered 2xx
        for (const auto& l : lines(readAll(record))) {
            const json j = json::parse(l);
            // A redirected batch may be recorded at /moved or /found and again at /events.
            // Counting just the last stop gives 1 for it.
            if (j["path"] != "/events" && j["path"] != "/taken") continue;
            const json batch = json::parse(j["body"].get<std::string>());
            for (const auto& e : batch["events"]) reached.push_back(e["name"]);
        }
        EXPECT_EQ(std::count(reached.begin(), reached.end(), name), c.delivered ? 1 : 0);
        EXPECT_EQ(s.queued(), c.delivered ? 0u : 1u);
        EXPECT_EQ(lines(readAll(AnalyticsSink::queuePath(caseFile))).size(), c.delivered ? 0u : 1u);
        if (!c.delivered) {
            EXPECT_TRUE(log_->contains("Analytics: delivery failed (HTTP/1.1 304); will retry"));
        }
        // The sink is a local of this loop pass, so the service must let go of it before it is
        // destroyed.
        AnalyticsService::install(nullptr);
    }
}

}  // namespace
}  // namespace rb::test
