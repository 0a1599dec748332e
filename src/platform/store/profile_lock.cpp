#include "platform/store/profile_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace rb {

namespace {

// The holder writes its process id into the file, so that the refusal can say which game it is.
std::string holderOf(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    std::string text = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return {};
    // A holder that could not write its own id leaves an older game's there; name only a live one.
    const pid_t pid = static_cast<pid_t>(std::stol(text));
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM) ? text : std::string();
}

}  // namespace

std::unique_ptr<ProfileLock> ProfileLock::acquire(const std::string& profilePath, bool quiet) {
    // The file behind any links and relative names, so that every way of naming one profile finds
    // the same lock.
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::weakly_canonical(profilePath, ec);
    const std::string path = lockPath(ec ? profilePath : real.string());
    // Close-on-exec: a link opener started by the game must not keep the profile locked after it.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (!quiet)
            Log::warning("Profile " + profilePath + ": cannot make the lock file " + path + " (" +
                         std::strerror(errno) + "); a second game on this profile would go unnoticed");
        return std::unique_ptr<ProfileLock>(new ProfileLock(-1));
    }
    int rc;
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (rc != 0) {
        const int why = errno;
        const std::string holder = why == EWOULDBLOCK ? holderOf(fd) : std::string();
        ::close(fd);
        if (why != EWOULDBLOCK) {
            if (!quiet)
                Log::warning("Profile " + profilePath + ": cannot lock " + path + " (" + std::strerror(why) +
                             "); a second game on this profile would go unnoticed");
            return std::unique_ptr<ProfileLock>(new ProfileLock(-1));
        }
        throw ProfileError("Profile " + profilePath + " is in use by another game" +
                           (holder.empty() ? std::string() : " (process " + holder + ")") +
                           "; close it first or choose another profile");
    }
    // Best effort: the lock holds whether or not the id can be written (a full disk).
    const std::string pid = std::to_string(static_cast<long long>(getpid())) + "\n";
    if (ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

ProfileLock::~ProfileLock() {
    // The file stays: removing it would let a later game lock a new file while an older one still
    // holds the removed one.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace rb
