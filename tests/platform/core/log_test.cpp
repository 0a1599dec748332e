// The log file: what a maintainer reads while the game runs, and what is left if it dies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace rb {
namespace {

// Writes through a file log sink and reads the same path back while the sink is still open. Each
// read opens the file anew and returns its whole text, so it shows only what has already left the
// sink.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(LogFile, WarningsAndErrorsAreInTheFileAtOnceWithTheLinesBeforeThem) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("rb-log-" + std::to_string(::getpid()) + ".log")).string();
    auto sink = makeFileLogSink(path);
    sink->write(LogLevel::Info, "Scene \"UI\" loaded");
    sink->write(LogLevel::Warning, "The audio device was lost; the game goes on without sound");
    EXPECT_EQ(fileText(path),
              "INFO\tScene \"UI\" loaded\nWARNING\tThe audio device was lost; the game goes on without sound\n");
    sink->write(LogLevel::Info, "Script: click PlayBtnClick");
    sink->write(LogLevel::Error, "no active button named \"X\"");
    // An Info line is looked for only after a Warning or Error has followed it, so the test asks
    // nothing of a lone Info line.
    EXPECT_NE(fileText(path).find("INFO\tScript: click PlayBtnClick\nERROR\tno active button named \"X\"\n"),
              std::string::npos);
    sink.reset();
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace rb
