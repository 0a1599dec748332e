#pragma once
// Web requests over libcurl, on one worker thread that runs every transfer at once through a
// multi handle. The main thread only queues requests and, in pump(), completes the ones the
// worker has finished. TLS peers are always verified; only http and https are spoken, and a
// redirect never leaves https for http. Ending the backend abandons what is still running and
// returns at once.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/web_request.h"

namespace rb {

class CurlHttpBackend final : public HttpBackend {
public:
    explicit CurlHttpBackend(HttpConfig config = {});
    ~CurlHttpBackend() override;
    CurlHttpBackend(const CurlHttpBackend&) = delete;
    CurlHttpBackend& operator=(const CurlHttpBackend&) = delete;

    void start(std::shared_ptr<WebRequest> request) override;
    void pump() override;
    std::size_t pending() const override { return waiting_.size(); }

    const HttpConfig& config() const { return config_; }
    // Requests the worker has finished that wait for the next pump().
    std::size_t finished() const;

    struct Job {
        std::uint64_t id;
        std::string method;
        std::string url;
        std::string body;
        std::string contentType;
        std::size_t maxBodyBytes;
    };
    struct Finished {
        std::uint64_t id;
        WebResult result;
        long responseCode;
        std::string body;
        std::string error;
    };

private:
    void run();
    void wake();

    HttpConfig config_;
    std::map<std::uint64_t, std::shared_ptr<WebRequest>> waiting_;  // main thread only
    std::uint64_t nextId_ = 0;

    mutable std::mutex mutex_;
    std::vector<Job> inbox_;
    std::vector<Finished> outbox_;
    std::vector<Finished> drained_;  // main thread only
    bool stop_ = false;
    void* multi_ = nullptr;  // CURLM*; curl's headers stay in the .cpp
    std::thread worker_;
};

}  // namespace rb
