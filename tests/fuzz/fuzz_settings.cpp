// data/settings.json and every --settings file
#include <algorithm>
#include <cctype>

#include "fuzz/fuzz_support.h"
#include "game/profile/settings.h"

namespace {

bool startsWithScheme(const std::string& url, bool storeToo) {
    std::string head;
    for (char c : url.substr(0, url.find(':'))) head += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string rest = url.substr(std::min(url.size(), head.size()));
    return rest.rfind("://", 0) == 0 && (head == "http" || head == "https" || (storeToo && head == "market"));
}

// Walks the name one path part at a time and refuses an empty name, an absolute path or a part
// that is exactly "..". So "a/../b" fails at its second part, while "a/..b" passes.
bool staysInside(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = name.find('/', start);
        if (name.substr(start, slash == std::string::npos ? std::string::npos : slash - start) == "..") return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rb::game;
    using rb::fuzz::expect;
    return rb::fuzz::fuzzOne(data, size, parseSettings, [](const Settings& s) {
        const LinkSettings& l = s.links;
        for (const std::string* link : {&l.storePage, &l.makerGames, &l.privacyPage, &l.featuredGame, &l.social.youtube,
                                        &l.social.facebook, &l.social.instagram, &l.social.twitter})
            expect(startsWithScheme(*link, true), "links open a browser or a store only");
        expect(l.otherGames.size() >= kPromotedGameCount, "promoted games");
        for (const auto& g : l.otherGames) expect(startsWithScheme(g.link, true), "promoted links too");
        // Unlike the links above, these two addresses may not use the market scheme.
        expect(startsWithScheme(s.adStatusBaseUrl, false) && startsWithScheme(s.probeUrl, false), "requests go to web servers");
        expect(staysInside(s.analyticsFile), "the analytics file stays in its folder");
        // Together the two conditions also make the total time-out positive.
        expect(s.http.totalTimeoutSeconds >= s.http.connectTimeoutSeconds && s.http.connectTimeoutSeconds > 0,
               "time-outs");
    });
}
