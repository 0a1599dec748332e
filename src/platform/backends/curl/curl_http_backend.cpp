/*
 * Runs HTTP transfers on one worker thread and hands the results back on the thread that calls
 * pump(). start() gives a request an id, keeps it in waiting_ and queues a Job in inbox_; run()
 * turns jobs into curl transfers and puts a Finished for each ended one in outbox_; pump() matches
 * it to its request by id and completes it. mutex_ guards inbox_, outbox_ and stop_. The worker
 * sleeps between rounds, so a change to inbox_ or stop_ is followed by wake().
 */
#include "platform/backends/curl/curl_http_backend.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace rb {

namespace {

// The static local runs curl's global set-up once, even with several threads arriving together. A
// failure is remembered, so later constructors throw as well.
void globalInit() {
    static const CURLcode rc = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (rc != CURLE_OK) throw std::runtime_error(std::string("libcurl: ") + curl_easy_strerror(rc));
}

// The floor of 1 ms matters because curl reads a time-out of 0 as no limit or its own default, not
// as "at once". 2.5 s gives 2500.
long millis(double seconds) { return static_cast<long>(std::lround(std::max(seconds, 0.001) * 1000.0)); }

// Compares without regard to case, since a scheme may be written "HTTPS". The unsigned char cast
// keeps tolower defined for bytes above 127.
bool startsWithHttps(const std::string& url) {
    constexpr std::string_view https = "https://";
    if (url.size() < https.size()) return false;
    for (std::size_t i = 0; i < https.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != https[i]) return false;
    return true;
}

// Owns what curl refers to by pointer during a transfer: the post body, the error buffer and the
// header list. It must therefore stay at one address until the easy handle is gone, and the handle
// is cleaned up before the list it uses.
struct Transfer {
    CurlHttpBackend::Job job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool truncated = false;
    std::array<char, CURL_ERROR_SIZE> errorText{};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The min keeps the unsigned subtraction from wrapping. With a limit of 1000 and 900 bytes
    // held, a chunk of 300 has 100 appended, and the returned 0 makes curl fail with
    // CURLE_WRITE_ERROR.
    const std::size_t room = t->job.maxBodyBytes - std::min(t->job.maxBodyBytes, t->body.size());
    if (n > room) {
        // Keep what fits and stop the transfer: a reply never grows past the limit in memory.
        t->body.append(data, room);
        t->truncated = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

std::unique_ptr<Transfer> makeTransfer(CurlHttpBackend::Job job, const HttpConfig& config) {
    auto t = std::make_unique<Transfer>();
    t->job = std::move(job);
    CURL* e = curl_easy_init();
    if (!e) return nullptr;
    t->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, t->job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText.data());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Ending a transfer whose name lookup still runs must not wait for the lookup to finish.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // A request that begins on https may be redirected to https alone; one that begins on http may
    // go to either.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, startsWithHttps(t->job.url) ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, millis(config.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, millis(config.totalTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Roadblaze");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    if (t->job.method == "POST") {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->job.body.size()));
        // curl keeps this pointer without copying, so the body must stay untouched in t->job. The
        // explicit size above lets a body contain zero bytes.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->job.body.c_str());
        // A moved endpoint (301, 302) gets the body too, not a bare GET whose reply would pass for
        // delivery; a 303 stays a GET, as the server has taken the post already.
        curl_easy_setopt(e, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_301 | CURL_REDIR_POST_302));
        if (!t->job.contentType.empty())
            t->headers = curl_slist_append(t->headers, ("Content-Type: " + t->job.contentType).c_str());
        // No 100-continue round trip: the body is small and goes at once.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    return t;
}

// Reads the outcome before the handle is cleaned up and moves the body out of `t`. A status of 400
// or more still arrives as CURLE_OK, so it is told apart here and keeps its body; a write error
// counts as a cut-off reply only if onData() set `truncated`.
CurlHttpBackend::Finished finish(Transfer& t, CURLcode rc) {
    CurlHttpBackend::Finished f{t.job.id, WebResult::Success, 0, {}, {}};
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &f.responseCode);
    if (rc == CURLE_OK) {
        if (f.responseCode >= 400) {
            f.result = WebResult::ProtocolError;
            f.error = fmt::format("HTTP/1.1 {}", f.responseCode);
        }
        f.body = std::move(t.body);
    } else if (rc == CURLE_WRITE_ERROR && t.truncated) {
        f.result = WebResult::DataProcessingError;
        f.error = fmt::format("Reply body longer than {} bytes; cut off", t.job.maxBodyBytes);
        f.body = std::move(t.body);
    } else {
        f.result = WebResult::ConnectionError;
        // curl does not fill the error buffer for every failure, so an empty one falls back to the
        // general text for the code.
        f.error = t.errorText[0] ? std::string(t.errorText.data()) : std::string(curl_easy_strerror(rc));
    }
    return f;
}

}  // namespace

CurlHttpBackend::CurlHttpBackend(HttpConfig config) : config_(config) {
    globalInit();
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("libcurl: no multi handle");
    // Started last, because run() uses multi_ and config_ at once.
    worker_ = std::thread([this] { run(); });
}

CurlHttpBackend::~CurlHttpBackend() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake();
    // The worker must have left run() before the multi handle it uses is cleaned up.
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlHttpBackend::wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

void CurlHttpBackend::start(std::shared_ptr<WebRequest> request) {
    const std::uint64_t id = ++nextId_;
    // The worker gets this Job and not the WebRequest, so the request object stays with the
    // calling thread. A limit of 0 takes the configured one. The request is read here before the
    // next line moves it.
    Job job{id, request->method(), request->url(), request->uploadBody(), request->contentType(),
            request->maxBodyBytes ? request->maxBodyBytes : config_.maxReplyBytes};
    waiting_.emplace(id, std::move(request));
    {
        std::lock_guard lock(mutex_);
        inbox_.push_back(std::move(job));
    }
    wake();
}

std::size_t CurlHttpBackend::finished() const {
    std::lock_guard lock(mutex_);
    return outbox_.size();
}

void CurlHttpBackend::pump() {
    {
        std::lock_guard lock(mutex_);
        if (outbox_.empty()) return;
        // Swapping keeps the lock short and lets complete() run without it, so a completion may
        // call start() without a deadlock.
        drained_.swap(outbox_);
    }
    for (Finished& f : drained_) {
        auto it = waiting_.find(f.id);
        if (it == waiting_.end()) continue;
        std::shared_ptr<WebRequest> request = std::move(it->second);
        // Erased before complete(), so pending() no longer counts the request while its completion
        // runs.
        waiting_.erase(it);
        request->complete(f.result, f.responseCode, std::move(f.body), std::move(f.error));
    }
    drained_.clear();
}

void CurlHttpBackend::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Transfer>> running;
    std::vector<Job> jobs;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            jobs.swap(inbox_);
        }
        for (Job& job : jobs) {
            // Kept aside because the job is moved away, and a failed start must still report under
            // this id or its request would wait for ever.
            const std::uint64_t id = job.id;
            std::unique_ptr<Transfer> t = makeTransfer(std::move(job), config_);
            if (!t || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                std::lock_guard lock(mutex_);
                outbox_.push_back({id, WebResult::ConnectionError, 0, {}, "The request could not be started"});
                continue;
            }
            CURL* easy = t->easy;
            running.emplace(easy, std::move(t));
        }
        jobs.clear();

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = running.find(msg->easy_handle);
            if (it == running.end()) continue;
            // The result is read first, as `msg` may not be used once its handle is removed.
            // Removal in turn comes before the erase, which destroys the Transfer and its easy
            // handle.
            Finished f = finish(*it->second, msg->data.result);
            curl_multi_remove_handle(multi, msg->easy_handle);
            running.erase(it);
            std::lock_guard lock(mutex_);
            outbox_.push_back(std::move(f));
        }
        // Sleeps until a socket is ready, a time-out is due or start()/the destructor wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers still running are detached from the multi handle before their easy handles are
    // cleaned up. They put nothing in outbox_.
    for (auto& [easy, t] : running) curl_multi_remove_handle(multi, easy);
    running.clear();
}

}  // namespace rb
