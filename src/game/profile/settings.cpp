/*
 * Turns JSON text into Settings and ShaderVariant records, checking values as they are copied. The
 * load functions read a file and pass its text to the matching parse function, which wraps the
 * parsed document in a JsonReader and walks it section by section. A failed check ends the parse
 * through the reader's fail, so the order of the reads decides which fault is reported and no
 * half-filled record reaches the caller. Addresses go through readAddress, where the caller
 * chooses the schemes to accept.
 */
#include "game/profile/settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/json_file.h"

namespace rb::game {

namespace {

// Web addresses longer than this are refused by common servers and browsers anyway.
constexpr std::size_t kMaxAddressChars = 2048;
constexpr std::size_t kMaxNameChars = 128;
// Caps the whole relative path of the analytics file, folders included, and the package identifier
// as well.
constexpr std::size_t kMaxFileNameChars = 255;
constexpr std::size_t kMaxPromotedGames = 20;
constexpr double kMaxConnectSeconds = 120;
constexpr double kMaxRequestSeconds = 600;
constexpr int kMaxMemoryMB = 1 << 20;
constexpr std::size_t kMaxShaderVariants = 256;
constexpr std::size_t kMaxKeywords = 32;

// Joins the schemes for a message: one gives "http", two give "http or https", three give "http,
// https or market". An empty list gives an empty string.
std::string schemeList(const std::vector<std::string>& schemes) {
    std::string out;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == schemes.size() ? " or " : ", ");
        out += schemes[i];
    }
    return out;
}

// The lower-case scheme of an address, or empty when it does not start with one.
std::string schemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) {
        return {};
    }
    std::string scheme;
    for (char c : url.substr(0, colon)) {
        unsigned char u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') {
            return {};
        }
        scheme += static_cast<char>(std::tolower(u));
    }
    return scheme;
}

struct Address {
    std::string url;
    std::string scheme;
    std::string authority;  // between "//" and the path
    std::string rest;       // path, query and fragment
};

// Links are handed to the desktop's opener as they are, so only schemes that open a browser or a
// store are let through.
Address readAddress(const JsonReader& r, std::string_view name, const std::vector<std::string>& schemes) {
    JsonReader v = r.at(name);
    Address a;
    a.url = v.asString(false, kMaxAddressChars);
    for (char c : a.url) {
        // Where char is signed, bytes from 0x80 up would be negative and be taken for control
        // characters without this cast. With it, non-ASCII bytes pass the check.
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) {
            v.fail("expected an address without spaces or control characters");
        }
    }
    a.scheme = schemeOf(a.url);
    if (a.scheme.empty()) {
        v.fail("expected an address starting with " + schemeList(schemes) + "://");
    }
    if (std::find(schemes.begin(), schemes.end(), a.scheme) == schemes.end()) {
        v.fail(fmt::format("scheme \"{}\" is not allowed; expected {}", a.scheme, schemeList(schemes)));
    }
    // The lower-cased scheme has as many characters as the written one, so its size plus one for
    // the colon is where the remainder begins.
    std::string_view after = std::string_view(a.url).substr(a.scheme.size() + 1);
    if (!after.starts_with("//")) {
        v.fail(fmt::format("expected \"{}://\" after the scheme", a.scheme));
    }
    after.remove_prefix(2);
    auto end = after.find_first_of("/?#");
    a.authority = std::string(after.substr(0, end));
    a.rest = end == std::string_view::npos ? std::string() : std::string(after.substr(end));
    if (a.authority.empty()) {
        v.fail(a.scheme == "market" ? "expected a store request after \"market://\"" : "expected a host name");
    }
    return a;
}

const std::vector<std::string> kLinkSchemes = {"http", "https", "market"};
const std::vector<std::string> kWebSchemes = {"http", "https"};

std::string readLink(const JsonReader& r, std::string_view name) { return readAddress(r, name, kLinkSchemes).url; }

void readLinks(const JsonReader& root, Settings& out) {
    JsonReader l = root.child("links");
    LinkSettings& links = out.links;
    links.storePage = readLink(l, "storePage");
    links.makerGames = readLink(l, "makerGames");
    links.privacyPage = readLink(l, "privacyPage");
    links.featuredGame = readLink(l, "featuredGame");
    for (const JsonReader& g : l.array("otherGames", kPromotedGameCount, kMaxPromotedGames)) {
        links.otherGames.push_back(
            {g.getString("name", false, kMaxNameChars), readLink(g, "link"), g.getString("picture", false, kMaxNameChars)});
    }
    JsonReader s = l.child("social");
    links.social.youtube = readLink(s, "youtube");
    links.social.facebook = readLink(s, "facebook");
    links.social.instagram = readLink(s, "instagram");
    links.social.twitter = readLink(s, "twitter");
}

// Reverse-domain form: it goes into a request address as it is.
void checkPackageId(const JsonReader& v, const std::string& id) {
    bool ok = true;
    int segments = 0;
    std::size_t start = 0;
    // Walks the dot-separated segments; each must start with a letter and go on with letters,
    // digits or underscores. "com.maker.game" has three and passes, "com" has one and fails, and
    // "com.maker." fails on the empty segment after its last dot.
    while (ok) {
        std::size_t dot = id.find('.', start);
        std::string_view seg = std::string_view(id).substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        ok = !seg.empty() && std::isalpha(static_cast<unsigned char>(seg[0])) &&
             std::all_of(seg.begin(), seg.end(), [](char c) {
                 return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
             });
        ++segments;
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    if (!ok || segments < 2) {
        v.fail("expected a package identifier such as \"com.maker.game\"");
    }
}

// The analytics file is named relative to a folder the game picks; it must stay inside it.
void checkRelativeFile(const JsonReader& v, const std::string& name) {
    // Backslashes are refused because some systems take them as separators, which would let a ".."
    // slip past the split on "/" below. A zero byte would end the name early in C file functions.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find('\\') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        v.fail("expected a relative file name");
    }
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part = std::string_view(name).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // A whole part equal to ".." would climb a folder, so "a/../b" fails while "a..b" passes.
        if (part == "..") {
            v.fail("expected a relative file name without \"..\"");
        }
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
}

void readTestNetwork(const JsonReader& root, Settings& out) {
    JsonReader t = root.child("testNetwork");
    TestAdNetworkSettings& n = out.testNetwork;
    n.fill = t.getBool("fill");
    n.loadDelaySeconds = t.getFloat("loadDelaySeconds", NumberRange::between(0, 60));
    n.videoLengthSeconds = t.getFloat("videoLengthSeconds", NumberRange{0.0, 120.0, true});
    std::string failure = t.getChoice("failure", {"none", "load", "show"});
    n.failure = failure == "load" ? TestAdFailure::Load : failure == "show" ? TestAdFailure::Show : TestAdFailure::None;
    // A settings file without this key keeps the default, true.
    if (t.has("reloadAfterShow")) n.reloadAfterShow = t.getBool("reloadAfterShow");  // newer than the others
}

void readHttp(const JsonReader& root, Settings& out) {
    JsonReader h = root.child("http");
    // Read before the total, whose lower bound it becomes: with 10 here the total must lie between
    // 10 and 600. The cap of 120 is below 600, so that range cannot be empty.
    out.http.connectTimeoutSeconds = h.getFloat("connectTimeoutSeconds", NumberRange{0.0, kMaxConnectSeconds, true});
    // A total below the connect time-out would cut every slow connect short anyway.
    out.http.totalTimeoutSeconds =
        h.getFloat("totalTimeoutSeconds", NumberRange::between(out.http.connectTimeoutSeconds, kMaxRequestSeconds));
    out.http.maxReplyBytes = h.getInt("maxReplyBytes", NumberRange::between(1024, 64 << 20));
}

}  // namespace

Settings loadSettings(const std::string& path) {
    return loadGuarded(path, [&] { return parseSettings(readDataFile(path), path); });
}

Settings parseSettings(const std::string& text, const std::string& file) {
    nlohmann::json doc = parseJson(text, file);
    JsonReader root = JsonReader(doc, file).asObject();
    Settings out;
    readLinks(root, out);

    Address base = readAddress(root, "adStatusBaseUrl", kWebSchemes);
    // rest holds path, query and fragment, so this one comparison also refuses "?x" or "#x" after
    // the path. The closing slash is needed because the package identifier is appended directly,
    // giving "/api/get_app/com.maker.game".
    if (base.rest != "/api/get_app/") {
        root.fail("adStatusBaseUrl", "expected the path \"/api/get_app/\" and nothing after it");
    }
    out.adStatusBaseUrl = base.url;

    out.packageId = root.getString("packageId", true, kMaxFileNameChars);
    checkPackageId(root.at("packageId"), out.packageId);
    out.probeUrl = readAddress(root, "probeUrl", kWebSchemes).url;

    for (const JsonReader& d : root.array("deviceList")) {
        out.deviceList.push_back(d.asString(false, kMaxNameChars));
    }

    out.analyticsFile = root.getString("analyticsFile", true, kMaxFileNameChars);
    checkRelativeFile(root.at("analyticsFile"), out.analyticsFile);
    // Empty keeps the events on the device.
    if (!root.getString("analyticsEndpoint", true, kMaxAddressChars).empty()) {
        out.analyticsEndpoint = readAddress(root, "analyticsEndpoint", kWebSchemes).url;
    }

    out.adNetwork = root.getChoice("adNetwork", {"absent", "test"}) == "test" ? AdNetworkKind::Test : AdNetworkKind::Absent;
    // Read whichever network was chosen, so a fault in this section is reported even when
    // adNetwork is "absent".
    readTestNetwork(root, out);
    out.log = root.getBool("log");
    readHttp(root, out);

    JsonReader d = root.child("device");
    out.device.name = d.getString("name", true, kMaxNameChars);
    out.device.memoryMB = d.getInt("memoryMB", NumberRange::between(0, kMaxMemoryMB));
    return out;
}

std::optional<std::vector<ShaderVariant>> loadShaderVariants(const std::string& dataDir) {
    std::filesystem::path file = std::filesystem::path(dataDir) / "resources" / "NewShaders" / "NewShaderVariants.json";
    std::error_code ec;
    // A missing folder on the way counts as not found too. Other failures, such as denied access,
    // fall through to the read, which reports them instead of letting them pass for an absent
    // list.
    if (std::filesystem::status(file, ec).type() == std::filesystem::file_type::not_found) {
        return std::nullopt;
    }
    const std::string path = file.string();
    return loadGuarded(path, [&] { return parseShaderVariants(readDataFile(path), path); });
}

std::vector<ShaderVariant> parseShaderVariants(const std::string& text, const std::string& file) {
    nlohmann::json doc = parseJson(text, file);
    JsonReader root = JsonReader(doc, file).asObject();
    std::vector<ShaderVariant> out;
    // An empty list is accepted, and two records for one shader are both kept; the duplicate check
    // covers the keywords within one record.
    for (const JsonReader& v : root.array("variants", 0, kMaxShaderVariants)) {
        ShaderVariant rec;
        rec.shader = v.getString("shader", false, kMaxNameChars);
        for (const JsonReader& k : v.array("keywords", 0, kMaxKeywords)) {
            std::string keyword = k.asString(false, kMaxNameChars);
            if (std::find(rec.keywords.begin(), rec.keywords.end(), keyword) != rec.keywords.end()) {
                k.fail("keyword \"" + keyword + "\" listed twice");
            }
            rec.keywords.push_back(std::move(keyword));
        }
        out.push_back(std::move(rec));
    }
    return out;
}

}  // namespace rb::game
