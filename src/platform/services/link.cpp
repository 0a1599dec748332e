/*
 * Checks an address against a short list of schemes, then passes it to xdg-open in a separate
 * process unless headless. The check comes first, so a refused address returns false in both
 * modes. A detached thread waits for the started handler, so true means launched, not that the
 * page appeared.
 */
#include "platform/services/link.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cstring>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace rb {

namespace {

std::atomic<bool> gHeadless{true};

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

void LinkOpener::setHeadless(bool headless) { gHeadless = headless; }
bool LinkOpener::headless() { return gHeadless; }

bool isOpenableLink(std::string_view url) {
    static constexpr std::array<std::string_view, 3> kSchemes{"http://", "https://", "market://"};
    for (std::string_view scheme : kSchemes) {
        if (!startsWithNoCase(url, scheme)) continue;
        if (url.size() == scheme.size()) return false;
        // A control character would reach the handler's own argument parsing.
        for (char c : url)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        return true;
    }
    return false;
}

bool openLink(const std::string& url) {
    if (!isOpenableLink(url)) {
        Log::warning("Link refused: " + url);
        return false;
    }
    Log::info("Open link: " + url);
    if (gHeadless) return true;

    std::string program = "xdg-open";
    // argv needs writable text, hence the copies.
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // The error number is returned rather than left in errno, so rc goes to strerror.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::error("Link could not be opened: " + std::string(std::strerror(rc)));
        return false;
    }
    // Reap the handler off the main thread; it exits as soon as it has passed the link on.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace rb
