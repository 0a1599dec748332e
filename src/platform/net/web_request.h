#pragma once
// Web requests as the game sees them: a GET or POST handed to the installed HTTP backend, which
// runs it off the main thread and completes it on the main loop, at the platform-events point of
// a later frame. A routine waits for one with `co_await request->send()`. Nothing here blocks.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/routine.h"

namespace rb {

enum class WebResult {
    InProgress,
    Success,              // a reply with a status below 400
    ConnectionError,      // no reply reached the game: no network, refused, time-out, TLS failure
    ProtocolError,        // a reply with an error status (400 and up); its body is kept
    DataProcessingError,  // a reply whose body went past the size limit; the body is cut there
};

const char* toString(WebResult result);

class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> get(std::string url);
    static std::shared_ptr<WebRequest> post(std::string url, std::string body,
                                            std::string contentType = "application/json");

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    const std::string& uploadBody() const { return upload_; }
    const std::string& contentType() const { return contentType_; }

    // Largest body kept; 0 means the backend's own limit. A longer reply is cut off there.
    std::size_t maxBodyBytes = 0;

    // Hands the request to the backend once; the returned awaitable waits for its completion.
    OperationAwait send();
    bool sent() const { return sent_; }

    WebResult result() const { return result_; }
    long responseCode() const { return responseCode_; }  // 0 when no reply arrived
    const std::string& text() const { return body_; }
    const std::string& error() const { return error_; }  // empty on success

    // Backends call this on the main loop, once.
    void complete(WebResult result, long responseCode, std::string body, std::string error);

private:
    WebRequest(std::string method, std::string url, std::string body, std::string contentType);

    std::string method_;
    std::string url_;
    std::string upload_;
    std::string contentType_;
    bool sent_ = false;
    WebResult result_ = WebResult::InProgress;
    long responseCode_ = 0;
    std::string body_;
    std::string error_;
};

struct HttpConfig {
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;
    std::size_t maxReplyBytes = 1 << 20;
};

class HttpBackend {
public:
    virtual ~HttpBackend() = default;

    // Takes a request on; it completes in a later pump(), never inside this call.
    virtual void start(std::shared_ptr<WebRequest> request) = 0;
    // Completes, on the main loop, the requests that have finished since the last call.
    virtual void pump() = 0;
    // Requests taken on and not yet completed.
    virtual std::size_t pending() const = 0;

    // The backend in use; the offline one until another is installed.
    static HttpBackend& current();
    // Null puts the offline backend back (not owned).
    static void install(HttpBackend* backend);
};

// A device without a network: every request fails with a connection error at the next pump.
class OfflineHttpBackend final : public HttpBackend {
public:
    static constexpr const char* kError = "No network connection";
    void start(std::shared_ptr<WebRequest> request) override;
    void pump() override;
    std::size_t pending() const override { return queue_.size(); }

private:
    std::vector<std::shared_ptr<WebRequest>> queue_;
    std::vector<std::shared_ptr<WebRequest>> scratch_;
};

}  // namespace rb
