// The game's services through the binary: a run does not change with where the servers are,
// and its analytics events reach the file beside the profile and the endpoint.
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"
#include "net/net_support.h"

namespace rb::test {
namespace {

using nlohmann::json;

std::string settingsWith(const ScratchDir& dir, const std::string& name, const std::function<void(json&)>& edit) {
    auto s = json::parse(readAll(std::string(RB_TEST_DATA_DIR) + "/settings.json"));
    edit(s);
    const std::string path = dir / name;
    std::ofstream(path) << s.dump(1);
    return path;
}

std::string summaryLine(const Result& r) {
    for (const std::string& l : lines(r.out))
        if (!l.empty() && l.front() == '{') return l;
    return {};
}

std::vector<std::string> eventNames(const std::string& jsonLines) {
    std::vector<std::string> out;
    for (const std::string& l : lines(jsonLines)) out.push_back(json::parse(l)["name"]);
    return out;
}

TEST(ServicesE2E, AMissionRunsTheSameWhereverTheServersPointAndEndsAtOnce) {
    ScratchDir dir;
    SilentServer silent;
    const std::string closed = "http://127.0.0.1:" + std::to_string(closedPort());
    struct Variant {
        std::string name;
        std::function<void(json&)> edit;
    } variants[] = {
        {"shipped", [](json&) {}},
        {"refused", [&](json& s) {
             s["adStatusBaseUrl"] = closed + "/api/get_app/";
             s["probeUrl"] = closed + "/";
             s["analyticsEndpoint"] = closed + "/events";
         }},
        // Requests that would wait 60 s for an answer are still running when the run ends.
        {"silent", [&](json& s) {
             s["adStatusBaseUrl"] = silent.url("/api/get_app/");
             s["probeUrl"] = silent.url("/");
             s["analyticsEndpoint"] = silent.url("/events");
             s["http"]["connectTimeoutSeconds"] = 60;
             s["http"]["totalTimeoutSeconds"] = 60;
         }},
    };
    std::string expected;
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        const auto t0 = std::chrono::steady_clock::now();
        Result r = roadblaze({"--headless", "--seed", "7", "--autoplay", "mission:0", "--profile", dir / (v.name + ".sqlite3"),
                              "--settings", settingsWith(dir, v.name + ".json", v.edit)},
                             dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string summary = summaryLine(r);
        ASSERT_FALSE(summary.empty()) << r.err;
        EXPECT_EQ(json::parse(summary)["outcome"], "complete");
        if (expected.empty()) expected = summary;
        EXPECT_EQ(summary, expected);  // frames included
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(20));
    }
}

TEST(ServicesE2E, ARunsEventsGoToTheFileInOrderAndReachTheEndpointEvenAfterARestart) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3", record = dir / "posted.jsonl";
    const int port = closedPort();
    const std::string settings = settingsWith(dir, "s.json", [&](json& s) {
        s["analyticsEndpoint"] = "http://127.0.0.1:" + std::to_string(port) + "/events";
    });
    // The endpoint is down for the run.
    Result run = roadblaze({"--headless", "--seed", "1", "--autoplay", "mission:0", "--profile", P, "--settings", settings},
                           dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> listed = {"app_start", "1-mission_start", "1-level_complete", "1-mission_end"};
    EXPECT_EQ(eventNames(readAll(dir / "analytics.jsonl")), listed);

    // Next start, with the endpoint up: the run's events are delivered first. Nothing in a run
    // waits for the network and a headless one may end before a post gets through on a loaded
    // machine, so this one goes on until the server has them and is then ended as a terminal would.
    TestServer server({.routes = {{"/events", {{"status", 200}, {"body", "{}"}}}}, .record = record, .port = port});
    const Result again = runProgram(
        "sh",
        {"-c",
         "\"$0\" --headless --profile \"$1\" --settings \"$2\" & g=$!;"
         " for i in $(seq 1200); do grep -q 1-mission_end \"$3\" 2>/dev/null && break; sleep 0.05; done;"
         " kill -TERM $g; wait $g",
         RB_TEST_BINARY, P, settings, record},
        dir.path());
    ASSERT_EQ(again.exitCode, 0) << again.err;
    std::vector<std::string> delivered;
    for (const std::string& post : lines(readAll(record))) {
        const json batch = json::parse(json::parse(post)["body"].get<std::string>());
        for (const auto& e : batch["events"]) delivered.push_back(e["name"]);
    }
    ASSERT_GE(delivered.size(), listed.size());
    EXPECT_EQ(std::vector<std::string>(delivered.begin(), delivered.begin() + 4), listed);
    for (std::size_t i = listed.size(); i < delivered.size(); ++i) EXPECT_EQ(delivered[i], "app_start");
}

}  // namespace
}  // namespace rb::test
