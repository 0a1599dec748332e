#include "platform/core/json_file.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <tuple>

#include <fmt/format.h>

namespace rb {

namespace {

// Escapes a field name for a JSON pointer, where '/' separates the steps: a/b~c becomes a~1b~0c.
// One pass over the input keeps the '~' of an escape from being escaped again.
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
    // Messages without that phrase keep what follows their last colon and space, or stay whole
    // when there is none.
    auto colon = what.rfind(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// The parser reports the last character of the token it rejects; a person looks for the token's
// first one (the opening quote of a key that lacks the comma before it).
std::size_t tokenStart(const std::string& text, std::size_t offset, const std::string& what) {
    // When the text ends too early there is no token to walk back over, and the place stays just
    // past the last character.
    if (offset >= text.size()) {
        return offset;
    }
    if (what.find("unexpected string literal") != std::string::npos && text[offset] == '"') {
        // Strings hold no unescaped quote, so the first one behind is the opening quote.
        for (std::size_t i = offset; i-- > 0;) {
            if (text[i] != '"') {
                continue;
            }
            // A quote after an odd number of backslashes is escaped and belongs to the string. In
            // "a\"b" the inner quote has one before it and is skipped; the opening quote has none
            // and is returned.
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
        // Steps back from the last character of the number to its first: in [1 234] offset 5, the
        // 4, becomes offset 3, the 2.
        while (offset > 0 && inNumber(text[offset - 1])) {
            --offset;
        }
    }
    return offset;
}

// Each line break becomes one space, so a message always fits one line and keeps its length.
std::string oneLine(std::string s) {
    for (char& c : s) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return s;
}

// The DOM builder with the fault's place kept: nlohmann throws a number overflow without its
// position, so faults are taken from the SAX stream, where every kind carries one.
class PlacedDomParser {
public:
    using Json = nlohmann::json;
    // The false turns off the builder's own throwing on parse errors; they are recorded by
    // parse_error() below instead. The other events are passed on unchanged and fill `out`.
    explicit PlacedDomParser(Json& out) : dom_(out, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return deeper() && dom_.start_object(n); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return deeper() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        failed = true;
        this->position = position;
        this->token = token;
        what = e.what();
        overflow = e.id == 406;
        return false;
    }

    bool failed = false;
    bool overflow = false;
    bool tooDeep = false;  // stopped at an array or object past kMaxJsonDepth; the stream gives no position
    std::size_t position = 0;  // characters read, the offending one included
    std::string token;
    std::string what;

private:
    bool deeper() {
        if (++depth_ <= kMaxJsonDepth) return true;
        failed = tooDeep = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    std::size_t depth_ = 0;
};

// Where the first array or object past kMaxJsonDepth opens. Only called on text that parsed
// cleanly up to there, so strings are well formed on the way.
std::size_t firstTooDeep(const std::string& text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string shortToken(const std::string& token) {
    constexpr std::size_t kShown = 24;
    if (token.size() <= kShown) return token;
    // Not inside a character: a string's letters may take several bytes, and half of one
    // would leave the line no longer UTF-8.
    std::size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(token[cut]) & 0xC0) == 0x80) --cut;
    return token.substr(0, cut) + "...";
}

// The parser quotes the whole token it stopped in; from an unclosed string that is the rest of
// the text, which a reply from a server or a large file can make megabytes long.
std::string shortLastRead(std::string problem) {
    constexpr std::string_view kLastRead = "last read: '";
    const std::size_t at = problem.find(kLastRead);
    const std::size_t end = problem.rfind('\'');
    if (at == std::string::npos || end == std::string::npos || end < at + kLastRead.size()) {
        return problem;
    }
    const std::size_t start = at + kLastRead.size();
    return problem.substr(0, start) + shortToken(problem.substr(start, end - start)) + problem.substr(end);
}

}  // namespace

DataError::DataError(const std::string& what) : std::runtime_error(oneLine(what)) {}

std::optional<nlohmann::json> tryParseJson(const std::string& text, JsonFault& fault) {
    nlohmann::json doc;
    PlacedDomParser sax(doc);
    try {
        nlohmann::json::sax_parse(text, &sax);
    } catch (const std::exception& e) {
        // Nothing in the parser throws with exceptions off; should it, the text is still at fault.
        fault = {1, 1, oneLine(e.what())};
        return std::nullopt;
    }
    if (!sax.failed) {
        return doc;
    }
    std::size_t offset = sax.position > 0 ? sax.position - 1 : 0;
    if (sax.tooDeep) {
        fault.problem = fmt::format("arrays and objects nested deeper than {} levels", kMaxJsonDepth);
        offset = firstTooDeep(text);
    } else if (sax.overflow) {
        fault.problem = "number " + shortToken(sax.token) + " is outside the range of numbers";
        offset = tokenStart(text, offset, "unexpected number literal");
    } else {
        fault.problem = oneLine(shortLastRead(parseProblem(sax.what)));
        offset = tokenStart(text, offset, sax.what);
    }
    std::tie(fault.line, fault.column) = lineAndColumn(text, offset);
    return std::nullopt;
}

nlohmann::json parseJson(const std::string& text, const std::string& path) {
    JsonFault fault;
    auto doc = tryParseJson(text, fault);
    if (!doc) {
        throw DataError(fmt::format("{}: line {}, column {}: {}", path, fault.line, fault.column, fault.problem));
    }
    return std::move(*doc);
}

// Must be called from inside a catch block: a bare throw with no exception in flight ends the
// program. A DataError passes through unchanged, and anything else gains the path.
void rethrowAsDataError(const std::string& path) {
    try {
        throw;
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        throw DataError(path + ": " + e.what());
    } catch (...) {
        throw DataError(path + ": cannot be loaded");
    }
}

nlohmann::json readJsonFile(const std::string& path) {
    return parseJson(readDataFile(path), path);
}

std::string readDataFile(const std::string& path, bool regularOnly) {
    std::error_code ec;
    std::ifstream in;
    // The type is checked before opening, because some platforms let a folder be opened as a
    // stream. With regularOnly, pipes and devices are refused as well; opening a pipe can wait for
    // a writer.
    const auto type = std::filesystem::status(path, ec).type();
    const bool readable = type == std::filesystem::file_type::regular ||
                          (!regularOnly && type != std::filesystem::file_type::directory &&
                           type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::none);
    if (readable) {
        in.open(path, std::ios::binary);
    }
    // A stream that was never opened still tests true.
    if (!in.is_open() || !in) {
        const bool folder = std::filesystem::is_directory(path, ec);
        throw DataError(path + (folder ? ": cannot read file (it is a folder)" : ": cannot read file"));
    }
    // A pipe or device has no size to ask for, which sets ec and skips this test; the limit is
    // then enforced by the reading below.
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxDataFileBytes) {
        throw DataError(fmt::format("{}: file too large ({} bytes; at most {})", path, size, kMaxDataFileBytes));
    }
    // Read at most one byte past the limit, in case the file grows while it is read.
    std::string text;
    char buffer[65536];
    while (in && text.size() <= kMaxDataFileBytes) {
        in.read(buffer, sizeof buffer);
        // The last, short read puts the stream in a failed state but still delivers gcount()
        // bytes, so they are appended before the loop tests the stream again.
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    // Reaching the end sets only the eof and fail bits; bad() singles out a real read error.
    if (in.bad()) {
        throw DataError(path + ": cannot read file");
    }
    if (text.size() > kMaxDataFileBytes) {
        throw DataError(fmt::format("{}: file too large (at most {} bytes)", path, kMaxDataFileBytes));
    }
    return text;
}

bool NumberRange::contains(double v) const {
    // The comparisons are negated so that NaN, which compares false with everything, is outside as
    // soon as a bound is set.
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
    // An empty pointer means the whole document.
    std::string where = pointer_.empty() ? "top level" : pointer_;
    throw DataError(fmt::format("{}: {}: {}", file_, where, problem));
}

void JsonReader::fail(std::string_view name, std::string_view problem) const {
    // The temporary reader borrows this value only to extend the pointer, so a field that does not
    // exist can still be named.
    JsonReader(*value_, file_, pointer_ + "/" + escapePointerToken(name)).fail(problem);
}

// Does not throw on a value that is no object. A field holding null counts as present.
bool JsonReader::has(std::string_view name) const {
    return value_->is_object() && value_->contains(name);
}

JsonReader JsonReader::at(std::string_view name) const {
    // Called for its check alone: without it, a list or a number would be reported as lacking the
    // field.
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
    // True for signed and unsigned integers alike, but not for 3.0, which the parser stores as a
    // float.
    if (!value_->is_number_integer()) {
        fail(problem());
    }
    // Unsigned values are compared as unsigned: 18446744073709551615 read as a signed number could
    // turn into -1 and pass.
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
    // Converting a double beyond the float range is undefined, so the range is tested first.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
        fail(fmt::format("{}; {} is too large", problem(), shortNumber(v)));
    }
    // The range is tested on the double, before rounding: with a high of 1, 1.00000001 is refused
    // although it would become 1 as a float.
    if (!range.contains(v)) {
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

std::string JsonReader::asString(bool allowEmpty, std::size_t maxChars) const {
    if (!value_->is_string()) {
        fail(allowEmpty ? "expected a text" : "expected a non-empty text");
    }
    const std::string& s = value_->get_ref<const std::string&>();
    if (!allowEmpty && s.empty()) {
        fail("expected a non-empty text");
    }
    // The parser has checked the UTF-8, so every byte but a continuation byte starts a character.
    std::size_t chars = 0;
    // An é takes two bytes, of which only the first is counted, so the limit is in characters.
    for (char c : s) {
        chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    if (chars > maxChars) {
        fail(fmt::format("expected a text of at most {} characters, found {}", maxChars, chars));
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
    // fail() always throws, so no return follows. Both a value that is not a text and a text
    // outside the list end here; the match is exact, including case.
    fail("expected one of " + list);
}

JsonReader JsonReader::asObject() const {
    if (!value_->is_object()) {
        fail("expected an object");
    }
    // Returns a copy of the reader, so the check can stand alone or begin a chain of calls.
    return *this;
}

std::vector<JsonReader> JsonReader::asArray(std::size_t minSize, std::size_t maxSize) const {
    if (!value_->is_array()) {
        fail("expected a list");
    }
    std::size_t n = value_->size();
    // Equal limits mean a fixed size and get their own wording, so this test precedes the other
    // two: with both at 3, two entries give "expected exactly 3 entries, found 2".
    if (maxSize == minSize && n != minSize) {
        fail(fmt::format("expected exactly {} entries, found {}", minSize, n));
    }
    if (n < minSize) {
        fail(fmt::format("expected at least {} entries, found {}", minSize, n));
    }
    if (n > maxSize) {
        fail(fmt::format("expected at most {} entries, found {}", maxSize, n));
    }
    std::vector<JsonReader> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Entries are numbered from 0 in the pointer, so the first entry of /items is /items/0.
        out.emplace_back((*value_)[i], file_, pointer_ + "/" + std::to_string(i));
    }
    return out;
}

}  // namespace rb
