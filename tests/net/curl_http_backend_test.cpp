/*
 * Checks how the libcurl backend turns real replies, refusals and timeouts into a request's
 * result, status, body and error text. A request is sent while a backend is installed, and then
 * that backend is pumped until the request reports done; completion happens inside pump(), so a
 * test that does not pump sees no result. The servers run on local ports, and short timeouts keep
 * the failing cases quick. The last test destroys the backend with a request still running.
 */
#include "platform/backends/curl/curl_http_backend.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "net/net_support.h"

namespace rb::test {
namespace {

using Clock = std::chrono::steady_clock;

// Pumps the backend as the main loop would until the request completes (or 10 s pass).
void pumpUntilDone(HttpBackend& http, const WebRequest& r) {
    // Running out of time is not reported here; the caller's checks on the request show it.
    const auto end = Clock::now() + std::chrono::seconds(10);
    while (!r.isDone() && Clock::now() < end) {
        http.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}


class CurlBackendTest : public ::testing::Test {
protected:
    // The backend is installed just for send(), which takes no backend argument. Pumping goes
    // through the reference, so the request completes with nothing installed.
    std::shared_ptr<WebRequest> fetch(CurlHttpBackend& http, std::shared_ptr<WebRequest> r) {
        HttpBackend::install(&http);
        (void)r->send();
        HttpBackend::install(nullptr);
        pumpUntilDone(http, *r);
        return r;
    }
    std::shared_ptr<WebRequest> get(CurlHttpBackend& http, const std::string& url) {
        return fetch(http, WebRequest::get(url));
    }
    // A test that installs its backend by hand may leave it installed; clearing it here keeps the
    // pointer from reaching the next test.
    ~CurlBackendTest() override { HttpBackend::install(nullptr); }
};

TEST_F(CurlBackendTest, RepliesKeepStatusAndBodyAndErrorStatusesAreProtocolErrors) {
    TestServer server({.routes = {{"/ok", {{"status", 200}, {"body", "{\"Ad_Status\": true}"}}},
                                  {"/empty", {{"status", 204}, {"body", ""}}},
                                  {"/missing", {{"status", 404}, {"body", "{\"Ad_Status\": true}"}}},
                                  {"/odd", {{"status", 299}, {"body", "hi"}}}}});
    CurlHttpBackend http;
    struct Case {
        const char* path;
        WebResult result;
        long code;
        const char* body;
    } cases[] = {
        {"/ok", WebResult::Success, 200, "{\"Ad_Status\": true}"},
        {"/empty", WebResult::Success, 204, ""},
        {"/missing", WebResult::ProtocolError, 404, "{\"Ad_Status\": true}"},
        {"/odd", WebResult::Success, 299, "hi"},
        {"/nowhere", WebResult::ProtocolError, 404, ""},
    };
    // A 2xx status counts as success even when it is unusual (299) or has no body (204). A 404 is
    // a protocol error but keeps its body, and /nowhere gets one because it has no route.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = get(http, server.url(c.path));
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), c.result);
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(r->text(), c.body);
        EXPECT_EQ(r->error().empty(), c.result == WebResult::Success);
    }
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(CurlBackendTest, PostsItsBodyWithItsContentType) {
    ScratchDir dir;
    const std::string record = dir / "posts.jsonl";
    TestServer server({.routes = {{"/events", {{"status", 200}, {"body", "ok"}}}}, .record = record});
    CurlHttpBackend http;
    const std::string body(3000, 'e');  // past the size at which a client would wait for 100-continue
    auto r = fetch(http, WebRequest::post(server.url("/events"), body, "application/x-ndjson"));
    EXPECT_EQ(r->result(), WebResult::Success);
    auto posted = lines(readAll(record));
    // One record means the body was posted once, not repeated.
    ASSERT_EQ(posted.size(), 1u);
    auto j = nlohmann::json::parse(posted[0]);
    EXPECT_EQ(j["path"], "/events");
    EXPECT_EQ(j["body"], body);
}

TEST_F(CurlBackendTest, NoReplyIsAConnectionError) {
    TestServer tls({.routes = {{"/ok", {{"status", 200}, {"body", "{}"}}}}, .tls = true});
    CurlHttpBackend http({.connectTimeoutSeconds = 2, .totalTimeoutSeconds = 5});

    // The certificate is self-signed: verification refuses it, so no reply reaches the game.
    auto r = get(http, tls.url("/ok"));
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    // A timeout would be a ConnectionError too; the word in the message shows that verification
    // ended the request.
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
    EXPECT_EQ(r->text(), "");

    auto refused = get(http, "http://127.0.0.1:" + std::to_string(closedPort()) + "/x");
    EXPECT_EQ(refused->result(), WebResult::ConnectionError);
    EXPECT_FALSE(refused->error().empty());

    // libcurl itself can read file URLs, so the refusal has to come from the backend's settings,
    // and the empty text shows that nothing was read.
    auto badScheme = get(http, "file:///etc/passwd");
    EXPECT_EQ(badScheme->result(), WebResult::ConnectionError);
    EXPECT_EQ(badScheme->text(), "");
}

TEST_F(CurlBackendTest, AServerThatNeverAnswersTimesOut) {
    SilentServer silent;
    // The kernel completes the connection, so the connect limit is met and the 0.4 s total limit
    // ends the request.
    CurlHttpBackend http({.connectTimeoutSeconds = 0.3, .totalTimeoutSeconds = 0.4});
    const auto t0 = Clock::now();
    auto r = get(http, silent.url("/api/get_app/com.x"));
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    // Leaving out the first letter matches both "Timed out" and "timed out".
    EXPECT_NE(r->error().find("imed out"), std::string::npos) << r->error();
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(5));
}

TEST_F(CurlBackendTest, ALongReplyIsCutOffAtTheLimit) {
    TestServer server({.routes = {{"/big", {{"status", 200}, {"bytes", 10 * 1024 * 1024}}}}});
    CurlHttpBackend http({.maxReplyBytes = 64 * 1024});
    auto r = get(http, server.url("/big"));
    // The status comes ahead of the body, so it is kept along with the first 65536 bytes although
    // the result is an error.
    EXPECT_EQ(r->result(), WebResult::DataProcessingError);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text().size(), 64u * 1024u);

    // A request may ask for less than the backend's limit: the status is still known.
    auto head = WebRequest::get(server.url("/big"));
    // The smaller limit wins: 10 bytes here against the backend's 65536.
    head->maxBodyBytes = 10;
    fetch(http, head);
    EXPECT_EQ(head->responseCode(), 200);
    EXPECT_EQ(head->text(), std::string(10, 'x'));
}

TEST_F(CurlBackendTest, CompletesOnlyInPump) {
    TestServer server({.routes = {{"/ok", {{"status", 200}, {"body", "1"}}}}});
    CurlHttpBackend http;
    HttpBackend::install(&http);
    auto r = WebRequest::get(server.url("/ok"));
    (void)r->send();
    // Long enough for a local reply to arrive, yet the request stays pending until the first pump.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(http.pending(), 1u);
    pumpUntilDone(http, *r);
    EXPECT_EQ(r->result(), WebResult::Success);
    // A request can be sent once. The backend is still installed, so the throw is not due to a
    // missing one.
    EXPECT_THROW((void)r->send(), std::logic_error);
}

TEST_F(CurlBackendTest, EndingTheBackendAbandonsRunningRequestsAtOnce) {
    SilentServer silent;
    auto r = WebRequest::get(silent.url("/slow"));
    const auto t0 = Clock::now();
    {
        // With limits this long, a destructor that waited for the transfer would overrun the 2 s
        // allowed below.
        CurlHttpBackend http({.connectTimeoutSeconds = 30, .totalTimeoutSeconds = 60});
        HttpBackend::install(&http);
        (void)r->send();
        HttpBackend::install(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        http.pump();
    }
    EXPECT_LT(Clock::now() - t0, std::chrono::seconds(2));
    // An abandoned request is left not done instead of being completed with an error.
    EXPECT_FALSE(r->isDone());
}

}  // namespace
}  // namespace rb::test
