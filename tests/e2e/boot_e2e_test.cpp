
/*
 * Starts the roadblaze binary as a child process and judges it from outside: by its exit code, its
 * output and log text, and the profile database it leaves, which is read through the sqlite3
 * program. Every test works in its own ScratchDir, so profiles, logs and edited data files are not
 * shared between tests. Between runs some tests change the stored coin balance with SQL, so that a
 * later look tells whether the game kept it or seeded it anew. Two tests change environment
 * variables of the test process itself, because the child inherits them, and put them back before
 * they check anything.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "e2e/e2e_support.h"

namespace rb::test {
namespace {

namespace fs = std::filesystem;

// Replaces the whole file. The temporary stream is closed at the end of the statement, so a child
// started afterwards reads the complete text; binary mode keeps the bytes exactly as given.
void write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A copy of the shipped data folder that a test may break.
std::string copyData(const ScratchDir& dir) {
    const fs::path to = dir.path() / "data";
    // The target must not exist yet: without an overwrite option the copy throws on a file that is
    // already there. One call per ScratchDir is therefore the limit.
    fs::copy(RB_TEST_DATA_DIR, to, fs::copy_options::recursive);
    return to.string();
}

TEST(BootE2E, FreshProfileIsSeededOnceAndTheMenuIsReached) {
    ScratchDir dir;
    const std::string P = dir / "profile.sqlite3", L = dir / "run.log";
    Result r = roadblaze({"--headless", "--profile", P, "--seconds", "3", "--log", L}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const auto log = lines(readAll(L));
    // Gives the index of the first line equal to the text, or log.size() when there is none. That
    // is why both indexes are checked against the size before they are compared: a missing menu
    // line would otherwise count as coming after the boot line.
    auto at = [&](const std::string& l) { return std::find(log.begin(), log.end(), l) - log.begin(); };
    const auto boot = at("INFO\tScene \"Boot\" loaded"), menu = at("INFO\tScene \"UI\" loaded");
    ASSERT_LT(boot, static_cast<long>(log.size()));
    ASSERT_LT(menu, static_cast<long>(log.size()));
    EXPECT_LT(boot, menu);

    // The sqlite3 program puts a bar between columns, so kind "int" and value 5000 come back as
    // "int|5000".
    EXPECT_EQ(sqlite(P, "select kind, value from prefs where key='CoinCount'", dir), "int|5000");
    EXPECT_EQ(sqlite(P,
                     "select key || '=' || kind || ':' || value from prefs where key in ('FirstTimeEnter', "
                     "'Start_coins', 'gameplayeffect_value', 'bgmusic_value', 'click_value') order by key",
                     dir),
              "FirstTimeEnter=int:1\nStart_coins=int:1\nbgmusic_value=float:0.5\nclick_value=float:0.5\n"
              "gameplayeffect_value=float:0.5");
    // WAL mode is stored in the database file, so a separate sqlite3 process can still see it
    // after the game has ended.
    EXPECT_EQ(sqlite(P, "pragma journal_mode", dir), "wal");

    // An empty purse is the hard case for seeding once: a launch that took a balance of 0 for a
    // missing one would put 5000 back.
    sqlite(P, "update prefs set value=0 where key='CoinCount'", dir);
    r = roadblaze({"--headless", "--profile", P, "--seconds", "3"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(sqlite(P, "select kind, value from prefs where key='CoinCount'", dir), "int|0");
}

TEST(BootE2E, ProfileOfRandomBytesIsKeptAsideAndANewOneSeeded) {
    ScratchDir dir;
    const std::string P = dir / "profile.sqlite3", L = dir / "run.log";
    std::string junk(8192, '\0');
    // The fixed seed gives the same 8192 bytes on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    for (char& c : junk) c = static_cast<char>(gen());
    write(P, junk);

    Result r = roadblaze({"--headless", "--profile", P, "--seconds", "1", "--log", L}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readAll(L).find("ERROR\t"), std::string::npos);
    std::vector<fs::path> kept;
    // The timestamp-like ending is not known beforehand, so the folder is searched for names that
    // begin with the prefix; rfind from position 0 can match only at the start.
    for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("profile.sqlite3.corrupt-", 0) == 0) kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    const std::string suffix = kept[0].filename().string().substr(std::string("profile.sqlite3.corrupt-").size());
    // Checked on its own because all_of is true for an empty range, so a name without any digits
    // would pass the next check.
    EXPECT_FALSE(suffix.empty());
    EXPECT_TRUE(std::all_of(suffix.begin(), suffix.end(), ::isdigit)) << suffix;
    // The damaged profile must survive byte for byte, while a new database with the starting
    // balance takes its old name.
    EXPECT_EQ(readAll(kept[0]), junk);
    EXPECT_EQ(sqlite(P, "select kind, value from prefs where key='CoinCount'", dir), "int|5000");
}

// Runs a table of bad inputs against one good profile. Each must give exit code 2 and a single
// error line holding the expected text, and must leave the profile's bytes as they were.
TEST(BootE2E, BadDataOrArgumentsExitWithOneLineAndTouchNothing) {
    ScratchDir dir;
    const std::string P = dir / "profile.sqlite3";
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "5"}, dir).exitCode, 0);
    // 42 differs from the seeded 5000, so a profile that was made anew during one of the cases
    // could not pass for the old one.
    sqlite(P, "update prefs set value=42 where key='CoinCount'", dir);
    const std::string before = readAll(P);

    const std::string data = copyData(dir);
    const std::string good = readAll(data + "/catalogue.json");
    const std::string script = dir / "script.jsonl";

    // One bad input: prepare sets up the files just before the run, and args are added to the
    // options that all cases share.
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::vector<std::string> args;
        std::string expect;  // part of the one error line
    };
    // Returns a function to be run later. It parses the good text afresh each time, so the edits
    // of earlier cases do not pile up. The edit is captured by value since the parameter is gone
    // by then; data and good outlive the table and are held by reference.
    auto catalogueWith = [&](std::function<void(nlohmann::json&)> edit) {
        return [&, edit] {
            auto j = nlohmann::json::parse(good);
            edit(j);
            write(data + "/catalogue.json", j.dump(1));
        };
    };
    // The shipped files again, then one text edit: for numbers that no JSON library writes.
    auto fresh = [&] {
        // These are the files that the cases edit in the copy. Restoring all of them means the one
        // edit that follows is the only fault the game can report.
        for (const char* f : {"catalogue.json", "tuning.json", "settings.json", "resources/NewShaders/NewShaderVariants.json"})
            write(data + "/" + f, readAll(std::string(RB_TEST_DATA_DIR) + "/" + f));
    };
    // The three strings are captured by value because the arguments are temporaries that end long
    // before the prepare step runs.
    auto textWith = [&](const std::string& file, const std::string& from, const std::string& to) {
        return [&, file, from, to] {
            fresh();
            std::string text = readAll(data + "/" + file);
            // Only the first occurrence is replaced. If the shipped file no longer holds the text,
            // find gives npos and replace throws, so the case fails loudly instead of running on
            // unbroken data.
            text.replace(text.find(from), from.size(), to);
            write(data + "/" + file, text);
        };
    };
    // A double ends near 1.8e308, so a whole number of 310 digits is out of range even without an
    // exponent.
    const std::string huge(310, '9');
    // The cases share one data folder and run in this order, so a case that passes --data must
    // first undo what an earlier one broke. "bad settings", for example, writes the good catalogue
    // back, or the missions cut just before could be reported instead of s.json.
    const std::vector<Case> cases = {
        {"syntax error", [&] { write(data + "/catalogue.json", good.substr(0, good.size() / 2)); },
         {"--data", data}, "catalogue.json: line "},
        {"missing field", catalogueWith([](auto& j) { j["missions"][2].erase("distance"); }),
         {"--data", data}, "catalogue.json: /missions/2/distance"},
        {"too few missions", catalogueWith([](auto& j) {
             // Erases from the end, so the missions that stay keep their indexes and only the
             // length of the list is wrong.
             auto& m = j["missions"];
             while (m.size() > 21) m.erase(m.size() - 1);
         }),
         {"--data", data}, "catalogue.json: /missions"},
        {"bad settings", [&] { write(data + "/catalogue.json", good); write(dir / "s.json", "{}"); },
         {"--data", data, "--settings", dir / "s.json"}, "s.json"},
        {"unknown option", [] {}, {"--bogus"}, "--bogus"},
        {"zero dt", [] {}, {"--dt", "0"}, "--dt"},
        {"negative frames", [] {}, {"--frames", "-3"}, "--frames: expected a whole number of frames above 0, not -3"},
        // A range check alone lets nan through, and must not spell its bound as a 300-digit double.
        {"nan dt", [] {}, {"--dt", "nan"}, "--dt: expected seconds from 0.000001 to 0.1, not nan"},
        {"nan seconds", [] {}, {"--seconds", "nan"}, "--seconds: expected seconds above 0, not nan"},
        {"endless seconds", [] {}, {"--seconds", "inf"}, "--seconds: expected seconds above 0"},
        {"frames past the doubles", [] {}, {"--frames", "1e9999"}, "--frames: expected a whole number"},
        {"half a frame", [] {}, {"--frames", "0.5"}, "--frames: expected a whole number"},
        // Either would silently become the largest seed and replay another seed's run.
        {"negative seed", [] {}, {"--seed", "-1"}, "--seed: expected a whole number from 0 to"},
        {"seed past 64 bits", [] {}, {"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        // An empty value (an unset shell variable) must not quietly mean the default.
        {"empty data folder", [] {}, {"--data", ""}, "--data: expected a value, not nothing"},
        {"empty settings", [] {}, {"--settings", ""}, "--settings: expected a value"},
        {"empty log", [] {}, {"--log", ""}, "--log: expected a value"},
        {"empty script", [] {}, {"--script", ""}, "--script: expected a value"},
        {"empty plan", [] {}, {"--autoplay", ""}, "--autoplay: expected a value"},
        {"a bot with no plan", [] {}, {"--bot", "reckless"}, "--bot requires --autoplay"},
        {"log over the profile", [] {}, {"--log", P}, "--log names the profile"},
        {"log over its journal", [] {}, {"--log", P + "-wal"}, "--log names the profile"},
        // The event log goes beside the profile and is appended to: under the profile's name it
        // would damage it.
        {"event log over the profile", textWith("settings.json", "\"analytics.jsonl\"", "\"profile.sqlite3\""),
         {"--data", data}, "settings.json: /analyticsFile: the event log's file"},
        {"event log over its journal", textWith("settings.json", "\"analytics.jsonl\"", "\"profile.sqlite3-wal\""),
         {"--data", data}, "is the profile"},
        {"bad script line", [&] { write(script, "{\"t\":0,\"key\":\"Left\"}\n{\"t\":1,\"key\":\"Nope\"}\n"); },
         {"--script", script}, "script.jsonl: line 2: unknown key"},
        {"missing data folder", [] {}, {"--data", dir / "nowhere"}, "nowhere"},
        // Numbers beyond the double range, anywhere.
        {"1e400 in the catalogue", textWith("catalogue.json", "\"reward\": 500", "\"reward\": 1e400"),
         {"--data", data}, "number 1e400 is outside the range of numbers"},
        {"-1e400 in the tuning", textWith("tuning.json", "\"hearts\": 3", "\"hearts\": -1e400"),
         {"--data", data}, "number -1e400 is outside the range of numbers"},
        {"310 digits in the settings", textWith("settings.json", "\"memoryMB\": 0", "\"memoryMB\": " + huge),
         {"--data", data}, "number 999999999999999999999999... is outside"},
        {"1e400 in a script", [&] { fresh(); write(script, "{\"t\":1e400,\"quit\":true}\n"); },
         {"--script", script}, "script.jsonl: line 1, column 6: number 1e400 is outside"},
        // Sizes no run can use.
        {"10,000 traffic cars", textWith("tuning.json", "\"count\": 6", "\"count\": 10000"),
         {"--data", data}, "tuning.json: /pools/traffic/0/count: expected a whole number from 1 to 128"},
        {"100,000 pickups a group", textWith("tuning.json", "\"pickups\": 6", "\"pickups\": 100000"),
         {"--data", data}, "tuning.json: /pools/pickups/0/pickups: expected a whole number from 1 to 20"},
        {"a reward at the balance's limit", textWith("catalogue.json", "\"reward\": 500", "\"reward\": 2147483647"),
         {"--data", data}, "catalogue.json: /missions/0/reward: expected a whole number from 0 to 100000"},
        {"a broken shader list", textWith("resources/NewShaders/NewShaderVariants.json", "[", "5, \"x\": ["),
         {"--data", data}, "NewShaderVariants.json: /variants: expected a list"},
        {"a folder as the script", fresh,
         {"--script", dir.path().string()}, ": cannot read file (it is a folder)"},
    };
    for (const Case& c : cases) {
        c.prepare();
        std::vector<std::string> args{"--headless", "--profile", P, "--frames", "5"};
        // The case's options come after the shared ones. With "--frames -3" the option is
        // therefore given twice, first as 5, and the error has to name the later value.
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = roadblaze(args, dir);
        EXPECT_EQ(r.exitCode, 2) << c.what;
        const auto errLines = lines(r.err);
        // Must be an ASSERT, since errLines[0] is read next; a failure here also ends the
        // remaining cases.
        ASSERT_EQ(errLines.size(), 1u) << c.what << ":\n" << r.err;
        EXPECT_NE(errLines[0].find(c.expect), std::string::npos) << c.what << ": " << errLines[0];
        EXPECT_EQ(readAll(P), before) << c.what;
        // In WAL mode a committed change can sit in the journal while the main file still has its
        // old bytes. The byte comparison alone would miss that, so the journal must be absent or
        // empty.
        EXPECT_FALSE(fs::exists(P + "-wal") && fs::file_size(P + "-wal") > 0) << c.what;
    }
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "42");
}

// The event log's install id replaces its file, which a profile may happen to be named like.
TEST(BootE2E, AProfileNamedLikeTheEventLogsIdFileIsRefused) {
    ScratchDir dir;
    const std::string P = dir / "player.id";
    ASSERT_EQ(roadblaze({"--headless", "--profile", P, "--frames", "5"}, dir).exitCode, 0);
    const std::string before = readAll(P);
    const std::string data = copyData(dir);
    std::string settings = readAll(data + "/settings.json");
    const std::string from = "\"analytics.jsonl\"";
    // The event log is named "player", not "player.id". The clash is with the id file that belongs
    // to it, and the error must name that file, which is the profile's path.
    settings.replace(settings.find(from), from.size(), "\"player\"");
    write(data + "/settings.json", settings);

    Result r = roadblaze({"--headless", "--profile", P, "--data", data, "--frames", "5"}, dir);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("/analyticsFile: the event log's file " + P + " is the profile"), std::string::npos) << r.err;
    EXPECT_EQ(readAll(P), before);
}

// The default profile lies in the XDG data folder; a relative one is not one, and HOME's is used.
TEST(BootE2E, ARelativeDataHomeIsPassedOverForHomes) {
    ScratchDir dir;
    const std::string home = dir / "home";
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // The values are copied because setenv may invalidate what getenv returned. The old pointers
    // serve afterwards only to tell a variable that was unset from one that was empty.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("XDG_DATA_HOME", "relative-data", 1);
    setenv("HOME", home.c_str(), 1);
    Result r = roadblaze({"--headless", "--frames", "2"}, dir);
    // Restored before the first ASSERT, which would leave the test early and let the changed
    // variables reach later tests. A variable that was unset is removed again, not set to an empty
    // text.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::exists(home + "/.local/share/roadblaze/profile.sqlite3")) << r.err;
    // The child runs in the scratch folder, so a relative data folder, had it been used, would
    // have appeared here.
    EXPECT_FALSE(fs::exists(dir / "relative-data"));
}

TEST(BootE2E, AnEmptyProfilePathLeavesTheDefaultProfileAlone) {
    ScratchDir dir;
    const std::string home = dir / "data-home";
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    // Points the default profile into the scratch folder, so that a wrong fall back to it shows
    // there and does not touch the profile of whoever runs the tests. The test never creates this
    // folder itself, so its mere existence at the end is a failure.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    Result r = roadblaze({"--headless", "--frames", "2", "--profile", ""}, dir);
    if (old) {
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("--profile: expected a value"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(home)) << "the default profile was written";
}

TEST(BootE2E, SameSeedAndFrameTimeWriteIdenticalLogs) {
    ScratchDir dir;
    // Each run gets a profile of its own, so both begin with a first launch; on a shared one the
    // second run would find the balance already seeded and could log differently.
    auto runOnce = [&](const std::string& name) {
        const std::string L = dir / (name + ".log");
        Result r = roadblaze({"--headless", "--profile", dir / (name + ".sqlite3"), "--seed", "99", "--dt", "0.02",
                              "--seconds", "2.5", "--log", L},
                             dir);
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda returns a
        // string.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return readAll(L);
    };
    // Web replies arrive when the network has them: in another frame, or after a short headless
    // run has ended. Their lines are left out; everything else must match line by line.
    auto withoutNetwork = [](const std::string& log) {
        std::vector<std::string> out;
        for (const std::string& l : lines(log)) {
            const bool network = l.find("Error fetching ad status: ") != std::string::npos ||
                                 l.find("Ad_Status fetched from server: ") != std::string::npos ||
                                 l.find("Analytics: delivery failed") != std::string::npos;
            if (!network) out.push_back(l);
        }
        return out;
    };
    const std::string a = runOnce("a"), b = runOnce("b");
    // Two empty logs would compare as equal and prove nothing.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(withoutNetwork(a), withoutNetwork(b));
}

TEST(BootE2E, ScriptQuitEndsTheRunEarlyAndSavesTheProfile) {
    ScratchDir dir;
    const std::string P = dir / "p.sqlite3", S = dir / "s.jsonl";
    // The quit comes at 1 s, which at 0.05 s a frame is 1 / 0.05 = 20 frames; the --seconds limit
    // of 30 would allow 600. The frame count in the output thus tells which of the two ended the
    // run.
    write(S, "{\"t\":0.5,\"key\":\"Left\",\"down\":true}\n{\"t\":0.6,\"key\":\"Left\",\"down\":false}\n"
             "{\"t\":1,\"quit\":true}\n");
    Result r = roadblaze({"--headless", "--profile", P, "--script", S, "--seconds", "30", "--dt", "0.05"}, dir);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Script: quit"), std::string::npos);
    EXPECT_NE(r.err.find("run of 20 frames"), std::string::npos) << r.err;
    EXPECT_EQ(sqlite(P, "select value from prefs where key='CoinCount'", dir), "5000");
}

TEST(BootE2E, AnInstalledGameReadsItsSharedDataFromAnyFolder) {
    // The layout `cmake --install` makes: PREFIX/bin and PREFIX/share/roadblaze/data. The shared
    // tuning is broken, so the error line tells which data folder the game chose.
    ScratchDir dir;
    const fs::path prefix = dir.path() / "prefix", bin = prefix / "bin" / "roadblaze";
    const fs::path shared = prefix / "share" / "roadblaze" / "data";
    fs::create_directories(bin.parent_path());
    fs::create_directories(shared.parent_path());
    fs::copy_file(RB_TEST_BINARY, bin);
    fs::copy(RB_TEST_DATA_DIR, shared, fs::copy_options::recursive);
    write((shared / "tuning.json").string(), "{");
    // Neither the link's folder nor the working folder has shared data near it, so the linked case
    // passes only if the game follows the link to the real binary and looks from there.
    const fs::path linked = dir.path() / "path-bin" / "roadblaze", elsewhere = dir.path() / "elsewhere";
    fs::create_directories(linked.parent_path());
    fs::create_directories(elsewhere);
    fs::create_symlink(bin, linked);
    const fs::path bare = dir.path() / "bare" / "roadblaze";
    fs::create_directories(bare.parent_path());
    fs::copy_file(RB_TEST_BINARY, bare);

    struct Case {
        fs::path program;
        int exitCode;
        std::string says;
    };
    const Case cases[] = {
        {bin, 2, "roadblaze: " + (shared / "tuning.json").string() + ": line "},
        {linked, 2, "roadblaze: " + (shared / "tuning.json").string() + ": line "},
        // Without a shared folder beside it, a copied binary falls back to the tree it was built from.
        {bare, 0, "headless run of 2 frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.string());
        const std::string P = (elsewhere / "p.sqlite3").string();
        // Calls runProgram directly, since roadblaze() is tied to the built binary and to the
        // scratch folder as working folder.
        Result r = runProgram(c.program.string(), {"--headless", "--profile", P, "--frames", "2"}, elsewhere);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(BootE2E, VersionAndHelp) {
    ScratchDir dir;
    Result v = roadblaze({"--version"}, dir);
    EXPECT_EQ(v.exitCode, 0);
    // rfind from position 0 gives 0 only when the text begins with the name.
    EXPECT_EQ(v.out.rfind("roadblaze ", 0), 0u) << v.out;
    Result h = roadblaze({"--help"}, dir);
    EXPECT_EQ(h.exitCode, 0);
    for (const char* opt : {"--headless", "--profile", "--data", "--settings", "--seed", "--dt", "--frames",
                            "--seconds", "--log", "--script"})
        EXPECT_NE(h.out.find(opt), std::string::npos) << opt;
}

}  // namespace
}  // namespace rb::test
