#pragma once
// The engine log: every line goes to every sink. Lines carry no timestamps so that two runs with
// the same seed and frame time write identical logs.
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rb {

enum class LogLevel { Info, Warning, Error };

const char* logLevelName(LogLevel level);  // "INFO", "WARNING", "ERROR"

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
    virtual void flush() {}
};

// Keeps lines in memory; tests read them back.
class MemoryLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view text) override;
    const std::vector<Line>& lines() const { return lines_; }
    bool contains(std::string_view text) const;          // any line equal to text
    int count(std::string_view text) const;              // lines equal to text
    bool containsSubstring(std::string_view part) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
};

// Console (stderr) and file sinks sit on spdlog; the file gets "LEVEL<TAB>text" lines.
std::shared_ptr<LogSink> makeConsoleLogSink();
std::shared_ptr<LogSink> makeFileLogSink(const std::string& path);  // throws std::runtime_error

class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    static void addSink(std::shared_ptr<LogSink> sink);
    static void removeSink(const std::shared_ptr<LogSink>& sink);
    static void clearSinks();
    static void flush();

    // The game's log switch: when off, nothing reaches any sink.
    static void setEnabled(bool on);
    static bool enabled();
};

// Adds a sink for the lifetime of the guard; tests use it to read what a component logged.
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    MemoryLogSink& sink() { return *sink_; }
    const MemoryLogSink* operator->() const { return sink_.get(); }

private:
    std::shared_ptr<MemoryLogSink> sink_;
};

}  // namespace rb
