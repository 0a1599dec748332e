/*
 * Locks a profile path in a temporary folder and checks who is refused, how the refusal is worded
 * and when nothing is locked. A lock lasts as long as the object that acquire returns, so a test
 * keeps the first one in a variable while it tries for a second. A refusal arrives as a
 * ProfileError, while a lock that could not be made arrives as an object whose held() is false.
 */
#include "platform/store/profile_lock.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/store/prefs.h"

namespace rb {
namespace {

namespace fs = std::filesystem;

class ProfileLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("rb-lock-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(ProfileLockTest, ASecondHolderIsRefusedNamingTheFirstUntilItLetsGo) {
    const std::string P = (dir_ / "p.sqlite3").string();
    auto first = ProfileLock::acquire(P);
    ASSERT_TRUE(first->held());
    try {
        ProfileLock::acquire(P);
        FAIL() << "a second lock on one profile was granted";
    } catch (const ProfileError& e) {
        // Both attempts come from this process, so the id in the message is its own.
        EXPECT_EQ(std::string(e.what()), "Profile " + P + " is in use by another game (process " +
                                             std::to_string(::getpid()) + "); close it first or choose another profile");
    }
    // Letting go must come first, or the next acquire would throw like the one above.
    first.reset();
    EXPECT_TRUE(ProfileLock::acquire(P)->held());
}

TEST_F(ProfileLockTest, AnIdLeftByAGameThatHasEndedIsNotNamed) {
    const std::string P = (dir_ / "p.sqlite3").string();
    // Stays held while the file's text is replaced below, so the refusal cannot rest on the id
    // written there.
    auto first = ProfileLock::acquire(P);
    // What a holder that may only read the lock file leaves: an ended game's id.
    std::ofstream(ProfileLock::lockPath(P), std::ios::trunc) << "999999999\n";
    try {
        ProfileLock::acquire(P);
        FAIL() << "a second lock on one profile was granted";
    } catch (const ProfileError& e) {
        EXPECT_EQ(std::string(e.what()), "Profile " + P + " is in use by another game; close it first or choose another profile");
    }
}

TEST_F(ProfileLockTest, AFolderStillToBeMadeLocksNothingAndWarnsUnlessQuiet) {
    const std::string P = (dir_ / "new" / "p.sqlite3").string();
    ScopedLogCapture log;
    EXPECT_FALSE(ProfileLock::acquire(P, /*quiet=*/true)->held());
    EXPECT_TRUE(log.sink().lines().empty());
    EXPECT_FALSE(ProfileLock::acquire(P)->held());
    ASSERT_EQ(log.sink().lines().size(), 1u);
    EXPECT_NE(log.sink().lines()[0].text.find("cannot make the lock file"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "new"));
}

}  // namespace
}  // namespace rb
