#pragma once
// Keeps a second game process off a profile that one is already playing on. Each process keeps its
// own copy of the profile in memory and writes whole values back, so two of them on one file
// would each overwrite what the other saved (a payout undone by a purchase made meanwhile).
#include <memory>
#include <string>

namespace rb {

class ProfileLock {
public:
    // Locks "<profile>.lock" (beside the file that links lead to) for as long as the returned object lives; the kernel lets go when the
    // process dies, so a crash leaves no stale lock. Throws ProfileError naming the other process
    // when it holds the lock. When the lock file cannot be made at all (its folder is not there
    // yet) or cannot be locked, returns an object that locks nothing, with a warning unless `quiet`.
    static std::unique_ptr<ProfileLock> acquire(const std::string& profilePath, bool quiet = false);
    ~ProfileLock();

    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    static std::string lockPath(const std::string& profilePath) { return profilePath + ".lock"; }
    bool held() const { return fd_ >= 0; }

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace rb
