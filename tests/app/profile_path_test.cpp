// Where the profile lives when no --profile is given.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/app.h"

namespace rb::app {
namespace {

// Sets or unsets one variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~EnvGuard() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultProfilePath, FollowsTheDataHomeAndFallsBackToTheAccountsHome) {
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string account = pw->pw_dir;
    struct Case {
        std::optional<std::string> xdg, home;
        std::string expected;
    };
    const Case cases[] = {
        {"/data/home", "/home/ana", "/data/home/roadblaze/profile.sqlite3"},
        {"relative", "/home/ana", "/home/ana/.local/share/roadblaze/profile.sqlite3"},
        {std::nullopt, "/home/ana", "/home/ana/.local/share/roadblaze/profile.sqlite3"},
        // Without a usable HOME the profile must not land in whatever folder the game started in.
        {std::nullopt, std::nullopt, account + "/.local/share/roadblaze/profile.sqlite3"},
        {"", "", account + "/.local/share/roadblaze/profile.sqlite3"},
        {std::nullopt, "relative-home", account + "/.local/share/roadblaze/profile.sqlite3"},
    };
    for (const Case& c : cases) {
        EnvGuard xdg("XDG_DATA_HOME", c.xdg);
        EnvGuard home("HOME", c.home);
        EXPECT_EQ(defaultProfilePath(), c.expected)
            << "XDG_DATA_HOME=" << c.xdg.value_or("(unset)") << " HOME=" << c.home.value_or("(unset)");
    }
}

}  // namespace
}  // namespace rb::app
