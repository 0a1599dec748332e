#pragma once
// The analytics service: custom events by name. The sink writes every event as one JSON line
// (name, time, an anonymous per-install id) to a file beside the profile and, when an endpoint is
// set, posts them in batches through the HTTP backend. Events not yet delivered wait in a bounded
// queue file, so they survive a restart; the oldest go first when it is full. Nothing here waits
// for the network: a batch goes out from pump() and its outcome is looked at in a later pump().
#include <cstddef>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class WebRequest;

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    virtual void customEvent(std::string_view name) = 0;
    // Once per frame on the main loop, with the real clock.
    virtual void pump(double /*realNow*/) {}

    // The service in use; an in-memory recorder until another is installed.
    static AnalyticsService& current();
    static void install(AnalyticsService* service);  // null puts the recorder back (not owned)
};

// Keeps the names; headless fixtures read them back.
class MemoryAnalytics final : public AnalyticsService {
public:
    void customEvent(std::string_view name) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

struct AnalyticsConfig {
    std::string file;        // the event log; the queue and the install id sit beside it
    std::string endpoint;    // empty: nothing is posted
    std::size_t queueLimit = 1000;
    std::size_t batchSize = 50;
    double retrySeconds = 30;  // after a failed post
};

class AnalyticsSink final : public AnalyticsService {
public:
    explicit AnalyticsSink(AnalyticsConfig config);
    ~AnalyticsSink() override;

    void customEvent(std::string_view name) override;
    void pump(double realNow) override;

    const std::string& installId() const { return installId_; }
    std::size_t queued() const { return queue_.size(); }
    bool posting() const { return static_cast<bool>(inFlight_); }

    static std::string queuePath(const std::string& file) { return file + ".queue"; }
    static std::string idPath(const std::string& file) { return file + ".id"; }
    static std::string queueTmpPath(const std::string& file) { return queuePath(file) + ".tmp"; }
    // Every file the sink writes for the event log `file`.
    static std::vector<std::string> writtenFiles(const std::string& file) {
        return {file, idPath(file), queuePath(file), queueTmpPath(file)};
    }

private:
    void loadQueue();
    void saveQueue();
    void trimQueue();

    AnalyticsConfig config_;
    std::string installId_;
    std::ofstream log_;
    std::ofstream queueOut_;
    std::deque<std::string> queue_;  // JSON lines, oldest first
    std::shared_ptr<WebRequest> inFlight_;
    std::size_t inFlightCount_ = 0;
    double nextAttempt_ = 0;
    bool failedOnce_ = false;
};

}  // namespace rb
