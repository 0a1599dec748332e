// Web requests through the platform: the offline backend, completion at the platform-events
// point of a later frame, and routines that await a request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/net/web_request.h"
#include "platform/platform.h"

namespace rb {
namespace {

// Answers requests when the test says so, on the main loop, like a real backend's pump.
class ScriptedBackend final : public HttpBackend {
public:
    // Only stores the request, so it stays unfinished until a test fills in answers. The shared
    // pointer also keeps it alive here.
    void start(std::shared_ptr<WebRequest> r) override { started.push_back(std::move(r)); }
    void pump() override {
        // Each answer pairs a position in started with a response code. The list is emptied
        // afterwards so that no request is completed twice.
        for (auto& [index, code] : answers) started[index]->complete(WebResult::Success, code, "body", "");
        answers.clear();
    }
    std::size_t pending() const override { return started.size(); }
    std::vector<std::shared_ptr<WebRequest>> started;
    std::vector<std::pair<std::size_t, long>> answers;
};

class Waiter : public Component {
public:
    std::vector<std::string> journal;
    std::shared_ptr<WebRequest> request;
    // The url is taken by value, so the coroutine holds its own copy while it is suspended.
    Routine fetch(std::string url) {
        request = WebRequest::get(std::move(url));
        journal.push_back("sent@" + std::to_string(Time::frameCount()));
        co_await request->send();
        // Reached only once the request has completed, so the number after @ is the frame in which
        // the routine resumed.
        journal.push_back(std::string(toString(request->result())) + "@" + std::to_string(Time::frameCount()));
    }
};

TEST(WebRequestTest, OfflineRequestsFailAtTheNextFrameAndResumeTheirRoutine) {
    Platform platform;
    Engine& engine = platform.engine();
    auto& w = engine.createObject("W").addComponent<Waiter>();
    // Brings the frame count to 1, which is why the journal begins with sent@1.
    engine.runFrame(0.1f);
    w.startRoutine(w.fetch("https://nowhere.example/"));
    // The routine has already run up to its await, or request would still be null here.
    EXPECT_FALSE(w.request->isDone());
    engine.runFrame(0.1f);
    ASSERT_TRUE(w.request->isDone());
    EXPECT_EQ(w.request->result(), WebResult::ConnectionError);
    EXPECT_EQ(w.request->error(), OfflineHttpBackend::kError);
    EXPECT_EQ(w.request->responseCode(), 0);
    EXPECT_EQ(w.journal, (std::vector<std::string>{"sent@1", "connection error@2"}));
}

TEST(WebRequestTest, ARoutineWaitsAsLongAsTheRequestRunsAndEndsWithItsObject) {
    // Declared before the platform, which is given its address, so it is destroyed after it.
    ScriptedBackend backend;
    Platform platform({.http = &backend});
    Engine& engine = platform.engine();
    auto& w = engine.createObject("W").addComponent<Waiter>();
    auto& gone = engine.createObject("Gone").addComponent<Waiter>();
    w.startRoutine(w.fetch("http://a/"));
    // Start order sets the positions in started: w's request is 0 and this one is 1.
    gone.startRoutine(gone.fetch("http://b/"));
    for (int i = 0; i < 5; ++i) engine.runFrame(0.1f);
    EXPECT_EQ(w.journal.size(), 1u);
    gone.gameObject().setActive(false);  // its routine ends; the request may still finish
    // Five frames have run, so these answers arrive in the sixth: w logs success@6, while the
    // ended routine adds nothing although its request completes.
    backend.answers = {{0, 204}, {1, 200}};
    engine.runFrame(0.1f);
    EXPECT_EQ(w.journal.back(), "success@6");
    EXPECT_EQ(w.request->responseCode(), 204);
    EXPECT_EQ(gone.journal.size(), 1u);
    EXPECT_TRUE(gone.request->isDone());
}

TEST(WebRequestTest, TheOfflineBackendIsBackAfterThePlatform) {
    ScriptedBackend backend;
    {
        // The inner block destroys the platform before the last check.
        Platform platform({.http = &backend});
        EXPECT_EQ(&HttpBackend::current(), &backend);
    }
    EXPECT_NE(dynamic_cast<OfflineHttpBackend*>(&HttpBackend::current()), nullptr);
}

}  // namespace
}  // namespace rb
