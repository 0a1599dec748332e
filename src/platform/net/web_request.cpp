/*
 * Carries a web request from creation through a replaceable backend to a single completion. send()
 * hands the request to the current backend, which later calls complete() with the outcome. Until
 * another backend is installed, an offline one queues requests and fails them all with a
 * connection error when pumped.
 */
#include "platform/net/web_request.h"

#include <stdexcept>

namespace rb {

namespace {
OfflineHttpBackend gOffline;
HttpBackend* gCurrent = &gOffline;
}  // namespace

const char* toString(WebResult result) {
    switch (result) {
        case WebResult::InProgress: return "in progress";
        case WebResult::Success: return "success";
        case WebResult::ConnectionError: return "connection error";
        case WebResult::ProtocolError: return "protocol error";
        case WebResult::DataProcessingError: return "data processing error";
    }
    return "unknown";
}

WebRequest::WebRequest(std::string method, std::string url, std::string body, std::string contentType)
    : method_(std::move(method)), url_(std::move(url)), upload_(std::move(body)), contentType_(std::move(contentType)) {}

std::shared_ptr<WebRequest> WebRequest::get(std::string url) {
    return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), {}, {}));
}

std::shared_ptr<WebRequest> WebRequest::post(std::string url, std::string body, std::string contentType) {
    return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), std::move(body), std::move(contentType)));
}

OperationAwait WebRequest::send() {
    if (sent_) throw std::logic_error("A web request can only be sent once: " + url_);
    sent_ = true;
    // The backend receives shared ownership, so the request can outlive the caller's pointer while
    // it is in flight.
    HttpBackend::current().start(shared_from_this());
    return completion(shared_from_this());
}

void WebRequest::complete(WebResult result, long responseCode, std::string body, std::string error) {
    // The first outcome wins; later calls change nothing.
    if (isDone()) return;
    result_ = result;
    responseCode_ = responseCode;
    body_ = std::move(body);
    error_ = std::move(error);
    // Comes last, so the results are in place before the request counts as done.
    markDone();
}

HttpBackend& HttpBackend::current() { return *gCurrent; }

// Null brings back the offline backend. Only the pointer is kept, so an installed backend must
// outlive its use.
void HttpBackend::install(HttpBackend* backend) { gCurrent = backend ? backend : &gOffline; }

void OfflineHttpBackend::start(std::shared_ptr<WebRequest> request) { queue_.push_back(std::move(request)); }

void OfflineHttpBackend::pump() {
    // Requests started by a completion wait for the next pump, as they would on a network.
    scratch_.swap(queue_);
    // Completions may push to queue_, which is why the loop runs over a separate list.
    for (auto& r : scratch_) r->complete(WebResult::ConnectionError, 0, {}, kError);
    // Must be empty again before the next swap, or finished requests would return to the queue.
    scratch_.clear();
}

}  // namespace rb
