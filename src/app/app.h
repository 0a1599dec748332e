#pragma once
// The roadblaze executable as a library, so that tests can run it in-process.
#include <cstdint>
#include <optional>
#include <string>

namespace rb::app {

struct Options {
    bool headless = false;
    std::string profile;   // empty: the default profile path
    std::string dataDir;   // empty: the installed or source data folder
    std::string settings;  // empty: <data>/settings.json
    std::optional<std::uint64_t> seed;
    std::optional<double> dt;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string logFile;
    std::string script;
};

// Exit codes: 0 done, 2 bad input (nothing was written).
int run(int argc, char** argv);

std::string defaultProfilePath();  // $XDG_DATA_HOME/roadblaze/profile.sqlite3
std::string defaultDataDir();

}  // namespace rb::app
