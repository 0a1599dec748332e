#pragma once
// Reading JSON data files with one-line error reports. Every fault names the file and either the
// line and column of a syntax error or the JSON pointer of the offending field, so a broken data
// file can be fixed from the message alone.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace rb {

// "<file>: <where>: <problem>", always a single line: line breaks in what it quotes (a name from
// the file, a parser's message) become spaces.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& what);
};

// Data and script files are small; anything far larger is not one of ours.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// The whole file as bytes. Throws DataError "<path>: cannot read file" (missing, a folder, or
// with `regularOnly` a pipe or a device) or "<path>: file too large ...".
std::string readDataFile(const std::string& path, bool regularOnly = true);

// Where and why JSON text does not parse; lines and columns count from 1, columns in characters.
struct JsonFault {
    std::size_t line = 1;
    std::size_t column = 1;
    std::string problem;
};
// Nothing of ours nests deeper than a few levels; a text of nothing but brackets would otherwise
// take some 80 bytes of memory for each of its bytes.
inline constexpr std::size_t kMaxJsonDepth = 64;

// Parses JSON text; a fault of any kind fills `fault` and gives no value. Arrays and objects
// nested deeper than kMaxJsonDepth are a fault.
std::optional<nlohmann::json> tryParseJson(const std::string& text, JsonFault& fault);

// Parses JSON text that came from `path`. Every fault is a DataError
// "<path>: line L, column C: <problem>": syntax errors and numbers outside the double range alike.
nlohmann::json parseJson(const std::string& text, const std::string& path);

// readDataFile, then parseJson.
nlohmann::json readJsonFile(const std::string& path);

// Texts and lists in data files are short; a reader that names no limit of its own gets these.
inline constexpr std::size_t kMaxTextChars = 1024;
inline constexpr std::size_t kMaxListEntries = 1000;

// Allowed values of a numeric field; empty = any number.
struct NumberRange {
    std::optional<double> low;
    std::optional<double> high;
    bool lowExclusive = false;

    static NumberRange above(double v) { return {v, std::nullopt, true}; }
    static NumberRange atLeast(double v) { return {v, std::nullopt, false}; }
    static NumberRange between(double lo, double hi) { return {lo, hi, false}; }

    bool contains(double v) const;
    std::string describe() const;  // "above 0", "of at least 1", "from 0 to 1", "" when unbounded
};

// Runs a file's loader. A fault that is not already a DataError (an allocation that failed, a
// slip in a loader) still becomes the file's one line, so no data file ends the process.
[[noreturn]] void rethrowAsDataError(const std::string& path);

template <class Load>
auto loadGuarded(const std::string& path, Load&& load) -> decltype(load()) {
    try {
        return load();
    } catch (...) {
        rethrowAsDataError(path);
    }
}

// A view of one JSON value with its place in the file. Readers of fields check the type and the
// range and throw DataError at the field's pointer on the first fault.
class JsonReader {
public:
    JsonReader(const nlohmann::json& value, std::string file, std::string pointer = {});

    const nlohmann::json& json() const { return *value_; }
    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }

    bool has(std::string_view name) const;
    // The field's value, which must exist; this value must be an object.
    JsonReader at(std::string_view name) const;

    int getInt(std::string_view name, NumberRange range = {}) const { return at(name).asInt(range); }
    float getFloat(std::string_view name, NumberRange range = {}) const { return at(name).asFloat(range); }
    bool getBool(std::string_view name) const { return at(name).asBool(); }
    std::string getString(std::string_view name, bool allowEmpty = true, std::size_t maxChars = kMaxTextChars) const {
        return at(name).asString(allowEmpty, maxChars);
    }
    std::string getChoice(std::string_view name, const std::vector<std::string>& choices) const {
        return at(name).asChoice(choices);
    }
    JsonReader child(std::string_view name) const { return at(name).asObject(); }
    std::vector<JsonReader> array(std::string_view name, std::size_t minSize = 0,
                                  std::size_t maxSize = kMaxListEntries) const {
        return at(name).asArray(minSize, maxSize);
    }

    int asInt(NumberRange range = {}) const;
    float asFloat(NumberRange range = {}) const;
    bool asBool() const;
    // maxChars counts characters, not bytes.
    std::string asString(bool allowEmpty = true, std::size_t maxChars = kMaxTextChars) const;
    std::string asChoice(const std::vector<std::string>& choices) const;
    JsonReader asObject() const;  // checks that the value is an object
    std::vector<JsonReader> asArray(std::size_t minSize = 0, std::size_t maxSize = kMaxListEntries) const;

    // Throws DataError "<file>: <pointer>: <problem>" for this value or for its field `name`.
    [[noreturn]] void fail(std::string_view problem) const;
    [[noreturn]] void fail(std::string_view name, std::string_view problem) const;

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string pointer_;
};

}  // namespace rb
