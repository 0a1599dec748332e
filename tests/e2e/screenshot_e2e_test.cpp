// The game drawn in a window on a private X display: screenshots at a frame time, the same
// pictures from two runs with a fixed step, and the command line's checks of the options.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "e2e/e2e_support.h"
#include "support/virtual_display.h"

namespace rb::test {
namespace {

// Width and height from a PNG's header; zero when the file is not a PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
    // A PNG has an 8-byte signature, then a 4-byte chunk length and the 4-byte name IHDR, so width
    // starts at 16, height at 20, and 24 bytes are needed for both. The letters PNG follow one
    // leading byte.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // The numbers are stored high byte first: 00 00 01 90 is 256 + 144 = 400. The casts keep a
    // byte of 0x80 or more from turning negative where char is signed.
    auto be = [&](std::size_t at) {
        return (static_cast<std::uint8_t>(bytes[at]) << 24) | (static_cast<std::uint8_t>(bytes[at + 1]) << 16) |
               (static_cast<std::uint8_t>(bytes[at + 2]) << 8) | static_cast<std::uint8_t>(bytes[at + 3]);
    };
    return {be(16), be(20)};
}

TEST(ScreenshotE2E, PicturesAtTheirFrameTimeAreTheSameOnEveryRunWithAFixedStep) {
    // Has to outlive the runs below, which open a real window because they don't pass --headless.
    VirtualDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    ScratchDir dir;
    // The tag keeps the two runs' profiles, pictures and logs apart. Each --at belongs to the
    // --screenshot before it, and with steps of 0.05 s the times fall on whole steps, 6 and 44.
    auto run = [&](const std::string& tag) {
        return roadblaze({"--profile", dir / (tag + ".sqlite3"), "--seed", "3", "--dt", "0.05", "--width", "400",
                          "--height", "300", "--seconds", "2.5", "--screenshot", dir / (tag + "-boot.png"), "--at",
                          "0.3", "--screenshot", dir / (tag + "-menu.png"), "--at", "2.2", "--log", dir / (tag + ".log")},
                         dir);
    };
    const Result a = run("a"), b = run("b");
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    for (const char* shot : {"boot", "menu"}) {
        const std::string first = readAll(dir / (std::string("a-") + shot + ".png"));
        EXPECT_EQ(pngSize(first), std::make_pair(400, 300)) << shot;
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print the raw bytes of both
        // pictures.
        EXPECT_TRUE(first == readAll(dir / (std::string("b-") + shot + ".png"))) << shot << " differs between runs";
    }
    // Two runs that drew nothing would also match each other; this makes sure the picture changes
    // between 0.3 s and 2.2 s.
    EXPECT_NE(readAll(dir / "a-boot.png"), readAll(dir / "a-menu.png")) << "the boot screen and the menu look alike";
    const std::string log = readAll(dir / "a.log");
    EXPECT_NE(log.find("Screenshot " + (dir / "a-menu.png") + " (400x300) at 2.20 s"), std::string::npos) << log;
}

TEST(ScreenshotE2E, APictureTheRunEndsBeforeIsAFailure) {
    VirtualDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    ScratchDir dir;
    const Result r = roadblaze({"--profile", dir / "p.sqlite3", "--dt", "0.05", "--width", "320", "--height", "240",
                                "--seconds", "0.5", "--screenshot", dir / "late.png", "--at", "3"},
                               dir);
    // The run itself started and ended at 0.5 s, so this is exit code 1, not the 2 that refused
    // options give below.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("late.png was not taken"), std::string::npos) << r.err;
}

// A window hidden (unmapped, as a minimised one is) draws nothing, but a picture asked for is
// still taken: a run left in the background must not end with a screenshot missing.
TEST(ScreenshotE2E, APictureDueWhileTheWindowIsHiddenIsStillTaken) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0) GTEST_SKIP() << "xdotool is needed to hide the window";
    VirtualDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    ScratchDir dir;
    // Paced by the display, not by --dt, so that the window is hidden well before the picture.
    const std::string game = std::string(RB_TEST_BINARY) + " --profile p.sqlite3 --width 320 --height 240 --seconds 2.5"
                             " --screenshot hidden.png --at 2 --log run.log";
    const Result r = runProgram("sh",
                                {"-c", game + " & g=$!; w=$(timeout 10 xdotool search --sync --pid $g | head -n 1);"
                                              " xdotool windowunmap --sync \"$w\"; wait $g"},
                                dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pngSize(readAll(dir / "hidden.png")), std::make_pair(320, 240)) << r.err;
    // Hidden from the first frames on, it drew only the picture's frame and the few before.
    const std::string log = readAll(dir / "run.log");
    const auto at = log.find("Drew ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_LT(std::stoi(log.substr(at + 5)), 60) << log;
}

// A window run without --dt steps by the frames' real time, which the engine caps: a stall (the
// game stopped, a busy machine) must not make --seconds run out before the frame time of --at.
TEST(ScreenshotE2E, AStalledWindowRunStillRunsItsFrameTimeAndTakesItsPicture) {
    VirtualDisplay x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    ScratchDir dir;
    const std::string game = std::string(RB_TEST_BINARY) + " --profile p.sqlite3 --width 320 --height 240 --seconds 3"
                             " --screenshot late.png --at 2.5 --log run.log";
    // Two stops of a second each, once the window is up: each is one frame the engine caps at 0.1 s.
    const Result r = runProgram("sh",
                                {"-c", game + " & g=$!; timeout 10 xdotool search --sync --pid $g >/dev/null 2>&1 ||"
                                              " sleep 1; for i in 1 2; do sleep 0.5; kill -STOP $g; sleep 1;"
                                              " kill -CONT $g; done; wait $g"},
                                dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(pngSize(readAll(dir / "late.png")), std::make_pair(320, 240)) << r.err;
    const std::string log = readAll(dir / "run.log");
    const auto at = log.find("Stopped after ");
    ASSERT_NE(at, std::string::npos) << log;
    const auto open = log.find('(', at);
    EXPECT_NEAR(std::stod(log.substr(open + 1)), 3.0, 0.1) << log;
}

// Started with no display at all (over ssh, from a service), the game must not draw a window
// nobody sees: it says there is none and runs headless, and pictures it cannot take are a failure.
TEST(ScreenshotE2E, WithoutAnyDisplayTheGameSaysSoInsteadOfDrawingUnseen) {
    if (std::filesystem::exists("/dev/dri")) GTEST_SKIP() << "a GPU node may give SDL a console display";
    struct Unset {
        std::string name;
        std::optional<std::string> was;
        explicit Unset(std::string n) : name(std::move(n)) {
            if (const char* v = std::getenv(name.c_str())) was = v;
            unsetenv(name.c_str());
        }
        ~Unset() {
            if (was) setenv(name.c_str(), was->c_str(), 1);
        }
    };
    const Unset display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
    ScratchDir dir;
    struct Case {
        std::vector<std::string> extra;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {{}, 0, "No window (no display found); running headless"},
        {{"--screenshot", dir / "shot.png", "--at", "0.1"}, 1, "No window for the screenshots (no display found)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--profile", dir / "p.sqlite3", "--frames", "3"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Result r = roadblaze(args, dir);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

TEST(ScreenshotE2E, BadScreenshotOptionsAreRefusedBeforeAnythingIsWritten) {
    ScratchDir dir;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--headless", "--screenshot", dir / "a.png", "--at", "1"}, "needs a window"},
        {{"--screenshot", dir / "a.png", "--screenshot", dir / "b.png", "--at", "1"}, "go in pairs"},
        {{"--screenshot", dir / "no/such/folder/a.png", "--at", "1"}, "does not exist"},
        {{"--screenshot", dir / "a.png", "--at", "-2"}, "must not be negative"},
        {{"--screenshot", dir / "a.png", "--at", "nan"}, "--at nan: expected a time in seconds"},
        {{"--screenshot", dir / "a.png", "--at", "inf"}, "--at inf: expected a time in seconds"},
        {{"--screenshot", dir / "p.sqlite3", "--at", "1"}, "--screenshot names the profile"},
    };
    for (const Case& c : cases) {
        // A limit, so that an option let through ends the run instead of the test.
        std::vector<std::string> args{"--profile", dir / "p.sqlite3", "--seconds", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = roadblaze(args, dir);
        EXPECT_EQ(r.exitCode, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "p.sqlite3"));
}

}  // namespace
}  // namespace rb::test
