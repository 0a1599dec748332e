/*
 * Records named events as JSON lines and delivers them over HTTP in batches. The constructor
 * settles the install id, opens the log and restores the queue; customEvent() then appends each
 * event to the log and, if an endpoint is set, to the queue in memory and its file. pump() keeps
 * at most one request in flight and removes events from the queue only after a 2xx answer. The
 * queue file mirrors the deque: appended to for a new event, rewritten whenever entries leave the
 * front.
 */
#include "platform/services/analytics.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/net/web_request.h"

namespace rb {

namespace {

MemoryAnalytics gMemory;
AnalyticsService* gCurrent = &gMemory;

// Not the engine's generator: a seeded run must draw the same numbers with or without analytics.
std::string newInstallId() {
    std::random_device rd;
    std::uint64_t a = (std::uint64_t(rd()) << 32) | rd(), b = (std::uint64_t(rd()) << 32) | rd();
    // Forces the third group to start with 4: low bits 0xabcd become 0x4bcd.
    a = (a & 0xffffffffffff0fffULL) | 0x4000ULL;              // version 4
    // Sets the top two bits to 10, so the fourth group starts with 8, 9, a or b.
    b = (b & 0x3fffffffffffffffULL) | 0x8000000000000000ULL;  // variant
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xffff, a & 0xffff, b >> 48,
                       b & 0xffffffffffffULL);
}

bool looksLikeId(const std::string& s) {
    if (s.size() != 36) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash != (s[i] == '-')) return false;
        // The cast matters: isxdigit is undefined for negative char values.
        if (!dash && !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
    }
    return true;
}

std::string utcNow() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03d}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(now)),
                       static_cast<int>(ms));
}

}  // namespace

AnalyticsService& AnalyticsService::current() { return *gCurrent; }
void AnalyticsService::install(AnalyticsService* service) { gCurrent = service ? service : &gMemory; }

AnalyticsSink::AnalyticsSink(AnalyticsConfig config) : config_(std::move(config)) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name has no parent to create. With `ec` a failure does not throw.
    if (fs::path parent = fs::path(config_.file).parent_path(); !parent.empty()) fs::create_directories(parent, ec);

    {
        std::ifstream in(idPath(config_.file));
        std::getline(in, installId_);
    }
    // A missing or empty id file leaves the string empty, which fails the length test and so gets
    // a fresh id.
    if (!looksLikeId(installId_)) {
        installId_ = newInstallId();
        std::ofstream out(idPath(config_.file), std::ios::trunc);
        out << installId_ << "\n";
    }
    log_.open(config_.file, std::ios::app);
    if (!log_) Log::warning("Analytics: cannot write " + config_.file);
    loadQueue();
}

AnalyticsSink::~AnalyticsSink() = default;

void AnalyticsSink::loadQueue() {
    if (config_.endpoint.empty()) return;
    std::ifstream in(queuePath(config_.file));
    for (std::string line; std::getline(in, line);) {
        // A line cut by a crash, or anything else that is not an event, is dropped.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("name")) queue_.push_back(std::move(line));
    }
    trimQueue();
    saveQueue();
}

void AnalyticsSink::trimQueue() {
    while (queue_.size() > config_.queueLimit) {
        queue_.pop_front();
        // What is dropped from the front was part of the batch on its way.
        if (inFlightCount_ > 0) --inFlightCount_;
    }
}

void AnalyticsSink::saveQueue() {
    const std::string path = queuePath(config_.file);
    const std::string tmp = queueTmpPath(config_.file);
    // Closed before the rename, since an open stream would go on writing to the replaced file.
    queueOut_.close();
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& line : queue_) out << line << '\n';
    }
    std::error_code ec;
    // Renaming a finished temporary file keeps the old queue intact if the process stops while
    // writing.
    std::filesystem::rename(tmp, path, ec);
    queueOut_.open(path, std::ios::app);
}

void AnalyticsSink::customEvent(std::string_view name) {
    // Invalid UTF-8 in a name is replaced instead of making dump() throw; indent -1 keeps the
    // event on one line.
    const std::string line = nlohmann::json{{"name", name}, {"time", utcNow()}, {"id", installId_}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (log_) {
        log_ << line << '\n';
        log_.flush();
    }
    if (config_.endpoint.empty()) return;
    queue_.push_back(line);
    if (queue_.size() > config_.queueLimit) {
        trimQueue();
        saveQueue();
    } else if (queueOut_) {
        queueOut_ << line << '\n';
        queueOut_.flush();
    }
}

void AnalyticsSink::pump(double realNow) {
    if (config_.endpoint.empty()) return;
    if (inFlight_) {
        if (!inFlight_->isDone()) return;
        // Only a 2xx took the events: a 304, or a redirect that ended somewhere else, did not.
        const long code = inFlight_->responseCode();
        if (inFlight_->result() == WebResult::Success && code >= 200 && code < 300) {
            // Events recorded meanwhile stay behind the delivered ones.
            for (std::size_t i = 0; i < inFlightCount_ && !queue_.empty(); ++i) queue_.pop_front();
            saveQueue();
            failedOnce_ = false;
            // Leaves no delay, so a backlog continues in this same call: 120 events with a batch
            // size of 50 go out as 50, 50 and 20.
            nextAttempt_ = realNow;
        } else {
            const std::string why = inFlight_->error().empty() ? fmt::format("HTTP/1.1 {}", code) : inFlight_->error();
            if (!failedOnce_) Log::warning("Analytics: delivery failed (" + why + "); will retry");
            failedOnce_ = true;
            nextAttempt_ = realNow + config_.retrySeconds;
        }
        inFlight_.reset();
        inFlightCount_ = 0;
    }
    if (queue_.empty() || realNow < nextAttempt_) return;
    inFlightCount_ = std::min(queue_.size(), config_.batchSize);
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < inFlightCount_; ++i) {
        if (i) body += ',';
        // Queue entries are already JSON text, so they are joined as they are.
        body += queue_[i];
    }
    body += "]}";
    inFlight_ = WebRequest::post(config_.endpoint, std::move(body), "application/json");
    (void)inFlight_->send();
}

}  // namespace rb
