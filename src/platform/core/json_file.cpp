#include "platform/core/json_file.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <fmt/format.h>

namespace rb {

namespace {

std::string escapePointerToken(std::string_view token) {
    std::string out;
    out.reserve(token.size());
    for (char c : token) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string shortNumber(double v) { return fmt::format("{}", v); }

// Line and column (both from 1; columns count characters, not bytes) of the byte at `offset`.
std::pair<std::size_t, std::size_t> lineAndColumn(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {  // UTF-8 continuation bytes share their character's column
            ++column;
        }
    }
    return {line, column};
}

// nlohmann's message carries an id prefix and its own position; keep only the description.
std::string parseProblem(const std::string& what) {
    auto at = what.find("syntax error");
    if (at != std::string::npos) {
        return what.substr(at);
    }
    auto colon = what.rfind(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The parser reports the last character of the token it rejects; a person looks for the token's
// first one (the opening quote of a key that lacks the comma before it).
std::size_t tokenStart(const std::string& text, std::size_t offset, const std::string& what) {
    if (offset >= text.size()) {
        return offset;
    }
    if (what.find("unexpected string literal") != std::string::npos && text[offset] == '"') {
        // Strings hold no unescaped quote, so the first one behind is the opening quote.
        for (std::size_t i = offset; i-- > 0;) {
            if (text[i] != '"') {
                continue;
            }
            std::size_t slashes = 0;
            while (slashes < i && text[i - 1 - slashes] == '\\') {
                ++slashes;
            }
            if (slashes % 2 == 0) {
                return i;
            }
        }
    }
    if (what.find("unexpected number literal") != std::string::npos) {
        auto inNumber = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
        while (offset > 0 && inNumber(text[offset - 1])) {
            --offset;
        }
    }
    return offset;
}

std::string oneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return s;
}

}  // namespace

nlohmann::json readJsonFile(const std::string& path) {
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) {
        in.open(path, std::ios::binary);
    }
    // A stream that was never opened still tests true.
    if (!in.is_open() || !in) {
        throw DataError(oneLine(path + ": cannot read file"));
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        throw DataError(oneLine(path + ": cannot read file"));
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` counts the characters read, the offending one included.
        std::size_t offset = tokenStart(text, e.byte > 0 ? e.byte - 1 : 0, e.what());
        auto [line, column] = lineAndColumn(text, offset);
        throw DataError(oneLine(fmt::format("{}: line {}, column {}: {}", path, line, column,
                                            parseProblem(e.what()))));
    }
}

bool NumberRange::contains(double v) const {
    if (low && (lowExclusive ? !(v > *low) : !(v >= *low))) {
        return false;
    }
    if (high && !(v <= *high)) {
        return false;
    }
    return true;
}

std::string NumberRange::describe() const {
    if (low && high) {
        return lowExclusive ? fmt::format("above {} and at most {}", shortNumber(*low), shortNumber(*high))
                            : fmt::format("from {} to {}", shortNumber(*low), shortNumber(*high));
    }
    if (low) {
        return lowExclusive ? "above " + shortNumber(*low) : "of at least " + shortNumber(*low);
    }
    if (high) {
        return "of at most " + shortNumber(*high);
    }
    return {};
}

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string pointer)
    : value_(&value), file_(std::move(file)), pointer_(std::move(pointer)) {}

void JsonReader::fail(std::string_view problem) const {
    std::string where = pointer_.empty() ? "top level" : pointer_;
    throw DataError(oneLine(fmt::format("{}: {}: {}", file_, where, problem)));
}

void JsonReader::fail(std::string_view name, std::string_view problem) const {
    JsonReader(*value_, file_, pointer_ + "/" + escapePointerToken(name)).fail(problem);
}

bool JsonReader::has(std::string_view name) const {
    return value_->is_object() && value_->contains(name);
}

JsonReader JsonReader::at(std::string_view name) const {
    asObject();
    auto it = value_->find(name);
    if (it == value_->end()) {
        fail(name, "missing field");
    }
    return JsonReader(*it, file_, pointer_ + "/" + escapePointerToken(name));
}

int JsonReader::asInt(NumberRange range) const {
    auto problem = [&] {
        std::string d = range.describe();
        return d.empty() ? std::string("expected a whole number") : "expected a whole number " + d;
    };
    if (!value_->is_number_integer()) {
        fail(problem());
    }
    bool fits = value_->is_number_unsigned()
                    ? value_->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                    : value_->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                          value_->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
        fail(problem());
    }
    int v = static_cast<int>(value_->get<std::int64_t>());
    if (!range.contains(v)) {
        fail(problem());
    }
    return v;
}

float JsonReader::asFloat(NumberRange range) const {
    auto problem = [&] {
        std::string d = range.describe();
        return d.empty() ? std::string("expected a number") : "expected a number " + d;
    };
    if (!value_->is_number()) {
        fail(problem());
    }
    double v = value_->get<double>();
    if (!std::isfinite(static_cast<float>(v)) || !range.contains(v)) {
        fail(problem());
    }
    return static_cast<float>(v);
}

bool JsonReader::asBool() const {
    if (!value_->is_boolean()) {
        fail("expected true or false");
    }
    return value_->get<bool>();
}

std::string JsonReader::asString(bool allowEmpty) const {
    if (!value_->is_string()) {
        fail(allowEmpty ? "expected a text" : "expected a non-empty text");
    }
    std::string s = value_->get<std::string>();
    if (!allowEmpty && s.empty()) {
        fail("expected a non-empty text");
    }
    return s;
}

std::string JsonReader::asChoice(const std::vector<std::string>& choices) const {
    std::string list;
    for (const auto& c : choices) {
        list += (list.empty() ? "\"" : ", \"") + c + "\"";
    }
    if (value_->is_string()) {
        std::string s = value_->get<std::string>();
        for (const auto& c : choices) {
            if (s == c) {
                return s;
            }
        }
    }
    fail("expected one of " + list);
}

JsonReader JsonReader::asObject() const {
    if (!value_->is_object()) {
        fail("expected an object");
    }
    return *this;
}

std::vector<JsonReader> JsonReader::asArray(std::size_t minSize, std::optional<std::size_t> maxSize) const {
    if (!value_->is_array()) {
        fail("expected a list");
    }
    std::size_t n = value_->size();
    if (maxSize && *maxSize == minSize && n != minSize) {
        fail(fmt::format("expected exactly {} entries, found {}", minSize, n));
    }
    if (n < minSize) {
        fail(fmt::format("expected at least {} entries, found {}", minSize, n));
    }
    if (maxSize && n > *maxSize) {
        fail(fmt::format("expected at most {} entries, found {}", *maxSize, n));
    }
    std::vector<JsonReader> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        out.emplace_back((*value_)[i], file_, pointer_ + "/" + std::to_string(i));
    }
    return out;
}

}  // namespace rb
