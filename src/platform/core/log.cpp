/*
 * Hands each log line, in the order the sinks were added, to the sinks held in one process-wide
 * state, unless logging is switched off. Console and file sinks wrap an spdlog logger, while the
 * memory sink stores lines for later queries. There is no locking here and the spdlog sinks are
 * the single-threaded kind, so calls must not overlap across threads.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <stdexcept>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace rb {
namespace {

struct LogState {
    std::vector<std::shared_ptr<LogSink>> sinks;
    bool enabled = true;
};

// Built on first use, so logging from another file's static initializer finds it ready.
LogState& state() {
    static LogState s;
    return s;
}

// Thin adapters over spdlog: it owns buffering and file handling, we own the line format.
class SpdlogSink : public LogSink {
public:
    explicit SpdlogSink(std::shared_ptr<spdlog::logger> logger, bool prefixLevel)
        : logger_(std::move(logger)), prefixLevel_(prefixLevel) {
        // The bare message only: spdlog's default pattern would add a time to each line.
        logger_->set_pattern("%v");
        logger_->set_level(spdlog::level::trace);
        logger_->flush_on(spdlog::level::warn);
    }
    void write(LogLevel level, std::string_view text) override {
        // At its own level, so that a warning or an error reaches the file at once (flush_on)
        // instead of waiting in the buffer behind it, lost if the game dies.
        const auto at = level == LogLevel::Error     ? spdlog::level::err
                        : level == LogLevel::Warning ? spdlog::level::warn
                                                     : spdlog::level::info;
        if (prefixLevel_)
            logger_->log(at, "{}\t{}", logLevelName(level), text);
        else
            logger_->log(at, "{}", text);
    }
    void flush() override { logger_->flush(); }

private:
    std::shared_ptr<spdlog::logger> logger_;
    bool prefixLevel_;
};

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    // Reached only by a value outside the enum; SpdlogSink::write likewise treats such a value as
    // info.
    return "INFO";
}

void MemoryLogSink::write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

bool MemoryLogSink::contains(std::string_view text) const { return count(text) > 0; }

// Compares whole lines and ignores the level: with "a", "ab", "a" stored, count("a") is 2 and
// contains("b") is false, though containsSubstring("b") is true.
int MemoryLogSink::count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.text == text; }));
}

bool MemoryLogSink::containsSubstring(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

std::shared_ptr<LogSink> makeConsoleLogSink() {
    static int counter = 0;
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
    auto logger = std::make_shared<spdlog::logger>("rb-console-" + std::to_string(counter++), sink);
    return std::make_shared<SpdlogSink>(logger, true);
}

std::shared_ptr<LogSink> makeFileLogSink(const std::string& path) {
    static int counter = 0;
    try {
        // The true truncates an existing file, so a log holds one run.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, true);
        auto logger = std::make_shared<spdlog::logger>("rb-file-" + std::to_string(counter++), sink);
        return std::make_shared<SpdlogSink>(logger, true);
    } catch (const spdlog::spdlog_ex& e) {
        throw std::runtime_error(path + ": cannot open log file: " + e.what());
    }
}

void Log::write(LogLevel level, std::string_view text) {
    auto& s = state();
    if (!s.enabled) return;
    // A sink must not add or remove sinks from its write, since that would invalidate this loop.
    for (auto& sink : s.sinks) sink->write(level, text);
}

void Log::addSink(std::shared_ptr<LogSink> sink) { state().sinks.push_back(std::move(sink)); }

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    auto& v = state().sinks;
    // Drops every entry for this sink if it was added twice; an unknown sink changes nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::clearSinks() { state().sinks.clear(); }

void Log::flush() {
    for (auto& sink : state().sinks) sink->flush();
}

void Log::setEnabled(bool on) { state().enabled = on; }
bool Log::enabled() { return state().enabled; }

// Captures only while the log is enabled, and the other sinks still get their lines.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<MemoryLogSink>()) { Log::addSink(sink_); }
ScopedLogCapture::~ScopedLogCapture() { Log::removeSink(sink_); }

}  // namespace rb
