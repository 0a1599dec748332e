#pragma once
// Settings from data/settings.json (or --settings): where links and requests go, how the device
// presents itself, which ad network runs. Also the shader variant list warmed up at boot.
#include <optional>
#include <string>
#include <vector>

namespace rb::game {

// Another game of the maker, for the promotion buttons and panels.
struct PromotedGame {
    std::string name;
    std::string link;     // its store page
    std::string picture;  // name of its sprite, made in code
};

struct SocialLinks {
    std::string youtube;
    std::string facebook;
    std::string instagram;
    std::string twitter;
};

// Every link is an http, https or market address; the loader rejects any other scheme.
struct LinkSettings {
    std::string storePage;     // this game's store page (rate us)
    std::string makerGames;    // the store page listing the maker's games
    std::string privacyPage;
    std::string featuredGame;  // another game's store page, with a referrer
    std::vector<PromotedGame> otherGames;  // at least kPromotedGameCount; the pause panel uses the first three
    SocialLinks social;
};

enum class AdNetworkKind { Absent, Test };
enum class TestAdFailure { None, Load, Show };  // which step of the test network fails on purpose

struct TestAdNetworkSettings {
    bool fill = true;              // false: loads complete without an ad
    float loadDelaySeconds = 1;
    float videoLengthSeconds = 5;  // countdown of a full-screen test ad
    TestAdFailure failure = TestAdFailure::None;
    // As the phone's networks do, the next ad of a kind loads by itself once one is shown.
    bool reloadAfterShow = true;
};

struct HttpSettings {
    float connectTimeoutSeconds = 10;
    float totalTimeoutSeconds = 30;  // at least the connect time-out
    int maxReplyBytes = 1 << 20;     // a longer reply body is cut off there
};

struct DeviceSettings {
    std::string name;  // empty: the host name
    int memoryMB = 0;  // 0: read from the OS
};

struct Settings {
    LinkSettings links;
    std::string adStatusBaseUrl;  // the package identifier is appended as it is
    std::string packageId;        // e.g. "com.maker.game"
    std::string probeUrl;         // connectivity probe
    std::vector<std::string> deviceList;
    std::string analyticsFile;    // relative file name, never absolute and never with ".."
    std::string analyticsEndpoint;  // empty: events stay in the file
    AdNetworkKind adNetwork = AdNetworkKind::Absent;
    TestAdNetworkSettings testNetwork;
    bool log = true;
    HttpSettings http;
    DeviceSettings device;
};

inline constexpr int kPromotedGameCount = 3;

// Reads and validates a settings file; throws rb::DataError naming the first fault, and nothing
// else.
Settings loadSettings(const std::string& path);
// The same for the file's text; `file` names it in the faults.
Settings parseSettings(const std::string& text, const std::string& file);

// One variant of the boot-time shader warm-up.
struct ShaderVariant {
    std::string shader;
    std::vector<std::string> keywords;
};

// Reads <dataDir>/resources/NewShaders/NewShaderVariants.json. No file: std::nullopt, quietly;
// a file that cannot be read or is invalid throws rb::DataError.
std::optional<std::vector<ShaderVariant>> loadShaderVariants(const std::string& dataDir);
std::vector<ShaderVariant> parseShaderVariants(const std::string& text, const std::string& file);

}  // namespace rb::game
