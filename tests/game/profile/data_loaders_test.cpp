// The data-file loaders against the shipped files, and against copies broken one fault at a time.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/profile/catalogue.h"
#include "game/profile/settings.h"
#include "game/profile/tuning.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"

namespace rb::game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The folder comes from the build as a macro. Tests only read from it; altered copies go to the
// fixture's own folder.
const fs::path kDataDir = RB_TEST_DATA_DIR;

// Lets one table of cases drive three loaders. A new value needs a branch in both fileName() and
// load().
enum class File { Catalogue, Tuning, Settings };

const char* fileName(File f) {
    switch (f) {
        case File::Catalogue: return "catalogue.json";
        case File::Tuning: return "tuning.json";
        case File::Settings: return "settings.json";
    }
    // Reached only by a value that is none of the enumerators, since the switch returns for the
    // three that exist.
    return "";
}

// Drops the loaded records, because its caller faultOf() only wants to know whether the loader
// throws.
void load(File f, const std::string& path) {
    switch (f) {
        case File::Catalogue: loadCatalogue(path); break;
        case File::Tuning: loadTuning(path); break;
        case File::Settings: loadSettings(path); break;
    }
}

// Reads in binary mode so that offsets found in the text are the offsets in the file. A file that
// can't be opened is recorded as a failure and the function still returns, with empty text.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    EXPECT_TRUE(in) << p;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses the file anew at each call, so a test may alter the result without touching another
// test's document.
json shipped(File f) { return json::parse(readText(kDataDir / fileName(f))); }

// The loader's fault for the file at `path`; fails the test when there is none or it spans lines.
std::string faultOf(File f, const std::string& path) {
    // Only DataError counts as a reported fault. Another kind of exception passes through and
    // fails the test by itself.
    try {
        load(f, path);
    } catch (const DataError& e) {
        std::string message = e.what();
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        return message;
    }
    // The empty string returned after this can't match an expected message that starts with the
    // path, so the caller's own check fails as well.
    ADD_FAILURE() << fileName(f) << " at " << path << " loaded without a fault";
    return {};
}

// Replaces the value at `pointer`, or removes it when `value` is empty.
void change(json& doc, const std::string& pointer, const std::optional<json>& value) {
    // An optional that holds JSON null still holds a value: json(nullptr) writes null into the
    // field, while an empty optional takes the field out.
    json::json_pointer ptr(pointer);
    if (value) {
        doc[ptr] = *value;
        return;
    }
    json& parent = doc[ptr.parent_pointer()];
    // Arrays erase by position and objects by key. Removing "/gears/5" erases entry 5 of the list,
    // and entries behind an erased one would move down by one.
    if (parent.is_array()) {
        parent.erase(std::stoul(ptr.back()));
    } else {
        parent.erase(ptr.back());
    }
}

// Gives each test an empty folder of its own for the files it writes, made before the test and
// deleted after it.
class DataLoadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep tests that run at the same time in
        // separate processes out of each other's files.
        dir_ = fs::temp_directory_path() /
               ("rb-data-loaders-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // A run that was cut short may have left files under the same name, and a test for a
        // missing file would then find one.
        fs::remove_all(dir_);
        // The names of parameterized tests contain slashes, as in "Schemes/LinkTest", so the path
        // can be several folders deep and a plain create_directory would fail.
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the path in the form the loaders take, which is also the text their messages start
    // with. The name may contain folders, which are made on the way.
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        fs::create_directories(p.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is written
        // out before a loader opens the file.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string writeJson(File f, const json& doc) { return write(fileName(f), doc.dump(2)); }

    fs::path dir_;
};

// ---------------------------------------------------------------------------------------------
// The shipped files

TEST_F(DataLoadersTest, ShippedCatalogueFillsEveryRecord) {
    Catalogue c = loadCatalogue((kDataDir / "catalogue.json").string());

    // The size checks that come before indexing are ASSERTs, so a short list ends the test instead
    // of being read past its end. Missions have a minimum only, while the other lists have a fixed
    // length.
    ASSERT_GE(c.missions.MissionObjects.size(), static_cast<std::size_t>(kMinMissions));
    EXPECT_EQ(c.challenges.ChallengeMode.size(), static_cast<std::size_t>(kChallengeCount));
    ASSERT_EQ(c.chapters.size(), static_cast<std::size_t>(kChapterCount));
    EXPECT_EQ(c.chapters[0].id, "highway");
    EXPECT_EQ(c.chapters[3].id, "snow");
    ASSERT_EQ(c.cars.size(), static_cast<std::size_t>(kCarCount));
    for (int i = 0; i < kCarCount; ++i) {
        // A car's id is its position in the list, so either can serve as the index.
        EXPECT_EQ(c.cars[i].id, i);
        EXPECT_GT(c.cars[i].topSpeed, 0);
    }

    // The endless screens have their own table with the same missions; the briefing reads the
    // selection's copy of each objective.
    const auto& missions = c.missions.MissionObjects;
    // Both lengths have to match first, because the loop uses one index for all three tables.
    ASSERT_EQ(c.endlessSelection.MissionObjects.size(), missions.size());
    ASSERT_EQ(c.missionSelection.MissionObjects.size(), missions.size());
    for (std::size_t i = 0; i < missions.size(); ++i) {
        SCOPED_TRACE("mission " + std::to_string(i));
        const auto& endless = c.endlessSelection.MissionObjects[i];
        EXPECT_EQ(endless.MissionName, missions[i].MissionName);
        EXPECT_EQ(endless.distance, missions[i].distance);
        EXPECT_EQ(endless.time, missions[i].time);
        EXPECT_EQ(endless.istimeActive, missions[i].istimeActive);
        EXPECT_EQ(endless.levelReward, missions[i].levelReward);
        const auto& sel = c.missionSelection.MissionObjects[i];
        // Mission numbers count from 1: the entry at index 0 is mission 1.
        EXPECT_EQ(sel.MissionNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(sel.Reward, missions[i].levelReward);
        EXPECT_EQ(sel.TargetStatement, missions[i].TargetStatement);
        EXPECT_EQ(sel.MissionName, missions[i].MissionName);
        // Holds for untimed missions too, so it doesn't depend on istimeActive.
        EXPECT_GT(missions[i].time, 0);
        EXPECT_GT(missions[i].distance, 0);
        EXPECT_FALSE(missions[i].TargetStatement.empty());
    }
    ASSERT_EQ(c.challengeSelection.MissionObjects.size(), c.challenges.ChallengeMode.size());
    for (std::size_t i = 0; i < c.challenges.ChallengeMode.size(); ++i) {
        EXPECT_EQ(c.challengeSelection.MissionObjects[i].TargetStatement,
                  c.challenges.ChallengeMode[i].TargetStatement);
    }
}

TEST_F(DataLoadersTest, ShippedTuningFitsTheRoadAndTheCar) {
    Tuning t = loadTuning((kDataDir / "tuning.json").string());

    ASSERT_EQ(t.gears.size(), static_cast<std::size_t>(kGearCount));
    EXPECT_EQ(t.gears[0].speed, 0);
    for (std::size_t i = 0; i < t.gears.size(); ++i) {
        // Gear numbers count from 1, while the speeds start at 0 and rise strictly; two gears with
        // the same speed would fail.
        EXPECT_EQ(t.gears[i].gearNo, static_cast<int>(i) + 1);
        if (i > 0) {
            EXPECT_GT(t.gears[i].speed, t.gears[i - 1].speed);
        }
    }

    ASSERT_EQ(t.pools.lanes.size(), static_cast<std::size_t>(kLaneCount));
    for (int i = 0; i < kLaneCount; ++i) {
        // Compares two truth values, so both directions are checked. With six lanes, indices 0 to
        // 2 must be at or below 0 and indices 3 to 5 above it.
        EXPECT_EQ(t.pools.lanes[i] <= 0, i < kLaneCount / 2) << "lane " << i;
        EXPECT_GE(t.pools.lanes[i], t.car.minBoundary);
        EXPECT_LE(t.pools.lanes[i], t.car.maxBoundary);
    }
    std::vector<std::string> names;
    for (const auto& tt : t.pools.traffic) names.push_back(tt.name);
    // The order is free, but each of the four names must appear exactly once and no other may.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("car", "van", "truck", "bus"));
    bool hasBooster = false;
    for (const auto& g : t.pools.pickups) hasBooster |= g.kind == "booster";
    EXPECT_TRUE(hasBooster) << "a run without booster pickups has no nitro";

    EXPECT_EQ(t.road.chunksSwitchedOn, kRoadChunksOn);
    // Creating more chunks than are switched on is allowed; creating fewer is not.
    EXPECT_GE(t.road.chunksCreated, t.road.chunksSwitchedOn);
    EXPECT_EQ(t.run.hearts, 3);
    EXPECT_GT(t.car.maxSpeed, t.car.minSpeed);
}

TEST_F(DataLoadersTest, ShippedSettingsShipWithoutAdsAndWithTheLogOn) {
    Settings s = loadSettings((kDataDir / "settings.json").string());
    EXPECT_EQ(s.adNetwork, AdNetworkKind::Absent);
    EXPECT_TRUE(s.log);
    EXPECT_GE(s.links.otherGames.size(), static_cast<std::size_t>(kPromotedGameCount));
    // Only the end of the address is pinned, so the host can change without touching this test.
    EXPECT_THAT(s.adStatusBaseUrl, ::testing::EndsWith("/api/get_app/"));
    EXPECT_FALSE(s.packageId.empty());
    EXPECT_FALSE(s.deviceList.empty());
    EXPECT_EQ(s.device.name, "");
    EXPECT_EQ(s.device.memoryMB, 0);
    EXPECT_GE(s.http.totalTimeoutSeconds, s.http.connectTimeoutSeconds);
}

TEST_F(DataLoadersTest, ShippedShaderVariantsIncludeTheEmissiveLitShader) {
    auto variants = loadShaderVariants(kDataDir.string());
    // An empty optional stands for a missing file, so this has to stop the test before the list is
    // read.
    ASSERT_TRUE(variants.has_value());
    bool found = false;
    for (const auto& v : *variants) {
        // The keyword lists are compared whole: the same two in another order, or with a third one
        // added, would not count as this variant.
        found |= v.shader == "Roadblaze/Lit" && v.keywords == std::vector<std::string>{"_EMISSION", "FOG"};
    }
    EXPECT_TRUE(found);
}

// ---------------------------------------------------------------------------------------------
// Syntax errors: file, line and column

TEST_F(DataLoadersTest, SyntaxErrorInAnyFileNamesLineAndColumn) {
    for (File f : {File::Catalogue, File::Tuning, File::Settings}) {
        SCOPED_TRACE(fileName(f));
        // A stray character at the start of the third line's text.
        std::string text = readText(kDataDir / fileName(f));
        // The inner find gives the end of the first line and the outer one the end of the second;
        // one character further on, the third line begins.
        std::size_t line3 = text.find('\n', text.find('\n') + 1) + 1;
        // Counts the spaces before the text. Columns start at 1, so with an indent of 2 the stray
        // character stands in column 3.
        std::size_t indent = text.find_first_not_of(' ', line3) - line3;
        text.insert(line3 + indent, "@");
        std::string path = write(fileName(f), text);

        EXPECT_THAT(faultOf(f, path),
                    StartsWith(path + ": line 3, column " + std::to_string(indent + 1) + ": syntax error"));
    }
}

TEST_F(DataLoadersTest, SyntaxErrorColumnCountsCharactersAndEndOfInputPointsPastTheText) {
    // The "@" is the 26th character of its line. The "ü" takes two bytes in UTF-8, so a column
    // counted in bytes would be 27.
    std::string path = write("tuning.json", "{\n  \"city\": \"Zürich\", \"n\": @}\n");
    EXPECT_THAT(faultOf(File::Tuning, path), StartsWith(path + ": line 2, column 26: syntax error"));

    // The list is never closed. The text ends right after its second newline, so the fault is
    // placed at the start of an empty third line.
    path = write("tuning.json", "{\n  \"lanes\": [1, 2\n");
    EXPECT_THAT(faultOf(File::Tuning, path), StartsWith(path + ": line 3, column 1: syntax error"));
}

TEST_F(DataLoadersTest, UnreadableFileIsOneLineNamingIt) {
    std::string missing = (dir_ / "nowhere.json").string();
    EXPECT_EQ(faultOf(File::Settings, missing), missing + ": cannot read file");
    // A folder where the file should be.
    fs::create_directories(dir_ / "catalogue.json");
    EXPECT_EQ(faultOf(File::Catalogue, (dir_ / "catalogue.json").string()),
              (dir_ / "catalogue.json").string() + ": cannot read file (it is a folder)");
}

// ---------------------------------------------------------------------------------------------
// Field faults: file, JSON pointer, problem

struct FieldFault {
    File file;
    // Must exist in the shipped file when the value is removed, since the removal looks up its
    // parent and its position or key.
    std::string pointer;          // the value changed
    std::optional<json> value;    // empty: the field is removed
    // Differs from the changed pointer where a missing entry is blamed on its list: removing
    // "/gears/5" is reported at "/gears".
    std::string where;            // the pointer the message names
    std::string problem;          // part of the message after the pointer
};

// The test library finds this by argument type, so it has to stay in the namespace of FieldFault.
// Failures then show the file and the change instead of raw bytes.
void PrintTo(const FieldFault& c, std::ostream* os) {
    *os << fileName(c.file) << " " << c.pointer << " = " << (c.value ? c.value->dump() : "(removed)");
}

class FieldFaultTest : public DataLoadersTest, public ::testing::WithParamInterface<FieldFault> {};

TEST_P(FieldFaultTest, NamesFilePointerAndProblem) {
    const FieldFault& c = GetParam();
    // Starts from the shipped document, which loads, so the one change made here is the only cause
    // of the message.
    json doc = shipped(c.file);
    change(doc, c.pointer, c.value);
    std::string path = writeJson(c.file, doc);

    std::string message = faultOf(c.file, path);
    // The colon behind the pointer is part of the match, so a message about a field deeper inside
    // the named one would not pass.
    EXPECT_THAT(message, StartsWith(path + ": " + c.where + ": "));
    EXPECT_THAT(message, HasSubstr(c.problem));
}

// Gives the empty optional a readable name in the tables below, where change() takes it as an
// order to remove the field.
std::optional<json> removed() { return std::nullopt; }

// Each file has a row for a field inside a list or a nested object, because the pointer in the
// message must give the full way down to it. A missing "/chapters" or "/run" is reported at the
// block itself and not at the first field inside it.
INSTANTIATE_TEST_SUITE_P(MissingFields, FieldFaultTest, ::testing::Values(
    FieldFault{File::Catalogue, "/missions/3/time", removed(), "/missions/3/time", "missing field"},
    FieldFault{File::Catalogue, "/cars/4/topSpeed", removed(), "/cars/4/topSpeed", "missing field"},
    FieldFault{File::Catalogue, "/chapters", removed(), "/chapters", "missing field"},
    FieldFault{File::Tuning, "/car/tiltSpeed", removed(), "/car/tiltSpeed", "missing field"},
    FieldFault{File::Tuning, "/gears/2/speed", removed(), "/gears/2/speed", "missing field"},
    FieldFault{File::Tuning, "/run", removed(), "/run", "missing field"},
    FieldFault{File::Settings, "/links/social/twitter", removed(), "/links/social/twitter", "missing field"},
    FieldFault{File::Settings, "/testNetwork/failure", removed(), "/testNetwork/failure", "missing field"},
    FieldFault{File::Settings, "/device/memoryMB", removed(), "/device/memoryMB", "missing field"}));

// Values are not converted to fit: 12.5 is refused and not cut to 12, "3" is not taken for the
// number 3, and 1 does not pass for true. A list of the right type but the wrong length, two
// numbers for the sky, is refused as well. A null name is a wrong type, unlike a removed one,
// which would be missing.
INSTANTIATE_TEST_SUITE_P(WrongTypes, FieldFaultTest, ::testing::Values(
    FieldFault{File::Catalogue, "/missions/0/timed", json("yes"), "/missions/0/timed", "expected true or false"},
    FieldFault{File::Catalogue, "/missions/1/reward", json(12.5), "/missions/1/reward", "expected a whole number"},
    FieldFault{File::Catalogue, "/chapters/2/sky", json::array({0.1, 0.2}), "/chapters/2/sky", "exactly 3"},
    FieldFault{File::Tuning, "/run/hearts", json("3"), "/run/hearts", "expected a whole number"},
    FieldFault{File::Tuning, "/pools/lanes", json(6), "/pools/lanes", "expected a list"},
    FieldFault{File::Tuning, "/car", json::array(), "/car", "expected an object"},
    FieldFault{File::Settings, "/log", json(1), "/log", "expected true or false"},
    FieldFault{File::Settings, "/deviceList", json("Pixel"), "/deviceList", "expected a list"},
    FieldFault{File::Settings, "/deviceList/0", json(""), "/deviceList/0", "non-empty text"},
    FieldFault{File::Settings, "/device/name", json(nullptr), "/device/name", "expected a text"}));

// Several rows use the bound itself to show that equality is refused, such as 30 for "above 30" or
// 60 for "above 60". Others depend on the position: lane 2 belongs to the left half, so 1.0 is
// refused there, and lane 3 may not lie left of the one before it. The bounds in the messages are
// part of the expectation, so a change to a limit must be made here too.
INSTANTIATE_TEST_SUITE_P(OutOfRange, FieldFaultTest, ::testing::Values(
    // An untimed mission still times out when its time is not above 0.
    FieldFault{File::Catalogue, "/missions/0/time", json(0), "/missions/0/time", "above 0"},
    FieldFault{File::Catalogue, "/missions/2/distance", json(-5), "/missions/2/distance", "above 0"},
    FieldFault{File::Catalogue, "/challenges/1/distance", json(0), "/challenges/1/distance", "above 0"},
    FieldFault{File::Catalogue, "/cars/2/id", json(3), "/cars/2/id", "expected 2"},
    FieldFault{File::Catalogue, "/cars/0/currency", json("euros"), "/cars/0/currency", "expected one of"},
    // The video unlock is reached by counting up to the number, which 0 never is.
    FieldFault{File::Catalogue, "/cars/3/videos", json(0), "/cars/3/videos", "from 1 to 100"},
    FieldFault{File::Catalogue, "/chapters/0/fog/1", json(1.5), "/chapters/0/fog/1", "from 0 to 1"},
    FieldFault{File::Tuning, "/car/maxSpeed", json(30), "/car/maxSpeed", "above 30"},
    FieldFault{File::Tuning, "/car/maxBoundary", json(-9), "/car/maxBoundary", "above -9"},
    FieldFault{File::Tuning, "/gears/0/speed", json(10), "/gears/0/speed", "expected 0"},
    FieldFault{File::Tuning, "/gears/3/speed", json(60), "/gears/3/speed", "above 60"},
    FieldFault{File::Tuning, "/pools/traffic/1/name", json("tank"), "/pools/traffic/1/name", "expected one of"},
    FieldFault{File::Tuning, "/pools/traffic/0/count", json(0), "/pools/traffic/0/count", "from 1 to 128"},
    FieldFault{File::Tuning, "/pools/pickups/0/spacing", json(0), "/pools/pickups/0/spacing", "above 0"},
    FieldFault{File::Tuning, "/pools/lanes/2", json(1.0), "/pools/lanes/2", "left-half"},
    FieldFault{File::Tuning, "/pools/lanes/3", json(-1.75), "/pools/lanes/3", "right of the one before"},
    FieldFault{File::Tuning, "/pools/lanes/5", json(12), "/pools/lanes/5", "outside the car's limits"},
    FieldFault{File::Tuning, "/road/chunkLength", json(0), "/road/chunkLength", "above 0"},
    FieldFault{File::Tuning, "/road/chunksSwitchedOn", json(5), "/road/chunksSwitchedOn", "expected 6"},
    FieldFault{File::Tuning, "/road/chunksCreated", json(4), "/road/chunksCreated", "from 6 to 64"},
    FieldFault{File::Tuning, "/run/hearts", json(0), "/run/hearts", "from 1 to 10"},
    FieldFault{File::Tuning, "/run/boosterNum", json(4), "/run/boosterNum", "from 0 to 3"},
    // A gauge with no booster level behind it would never drain.
    FieldFault{File::Tuning, "/run/boosterIncrement", json(50), "/run/boosterIncrement", "at most 0"},
    FieldFault{File::Settings, "/http/connectTimeoutSeconds", json(0), "/http/connectTimeoutSeconds", "above 0"},
    FieldFault{File::Settings, "/http/totalTimeoutSeconds", json(5), "/http/totalTimeoutSeconds", "from 10 to 600"},
    FieldFault{File::Settings, "/http/maxReplyBytes", json(0), "/http/maxReplyBytes", "from 1024 to 67108864"},
    FieldFault{File::Settings, "/device/memoryMB", json(-1), "/device/memoryMB", "from 0 to 1048576"},
    FieldFault{File::Settings, "/adNetwork", json("live"), "/adNetwork", "expected one of \"absent\", \"test\""},
    FieldFault{File::Settings, "/testNetwork/failure", json("crash"), "/testNetwork/failure", "\"none\", \"load\", \"show\""},
    FieldFault{File::Settings, "/testNetwork/videoLengthSeconds", json(0), "/testNetwork/videoLengthSeconds", "above 0"},
    FieldFault{File::Settings, "/testNetwork/loadDelaySeconds", json(-1), "/testNetwork/loadDelaySeconds", "from 0 to 60"},
    FieldFault{File::Settings, "/analyticsFile", json("../outside.jsonl"), "/analyticsFile", "without \"..\""},
    FieldFault{File::Settings, "/analyticsFile", json("logs/../../outside.jsonl"), "/analyticsFile", "without \"..\""},
    FieldFault{File::Settings, "/analyticsFile", json("/tmp/analytics.jsonl"), "/analyticsFile", "relative file name"},
    FieldFault{File::Settings, "/analyticsFile", json(""), "/analyticsFile", "relative file name"},
    FieldFault{File::Settings, "/packageId", json("roadblaze"), "/packageId", "package identifier"},
    FieldFault{File::Settings, "/packageId", json("com..game"), "/packageId", "package identifier"},
    FieldFault{File::Settings, "/packageId", json("com.road blaze"), "/packageId", "package identifier"},
    FieldFault{File::Settings, "/adStatusBaseUrl", json("https://api.roadblaze.example/api/"), "/adStatusBaseUrl",
               "\"/api/get_app/\""}));

// What a game of this kind can use: sizes, counts and payouts beyond it are refused.
INSTANTIATE_TEST_SUITE_P(Limits, FieldFaultTest, ::testing::Values(
    FieldFault{File::Catalogue, "/missions/0/reward", json(100001), "/missions/0/reward", "from 0 to 100000"},
    FieldFault{File::Catalogue, "/missions/0/reward", json(2147483647), "/missions/0/reward", "from 0 to 100000"},
    FieldFault{File::Catalogue, "/challenges/2/reward", json(-1), "/challenges/2/reward", "from 0 to 100000"},
    FieldFault{File::Catalogue, "/missions/4/distance", json(200001), "/missions/4/distance", "above 0 and at most 200000"},
    FieldFault{File::Catalogue, "/cars/1/price", json(10000001), "/cars/1/price", "from 0 to 10000000"},
    FieldFault{File::Catalogue, "/missions/0/name", json(std::string(65, 'a')), "/missions/0/name",
               "at most 64 characters, found 65"},
    FieldFault{File::Tuning, "/pools/pickups/0/spacing", json(51), "/pools/pickups/0/spacing", "above 0 and at most 50"},
    FieldFault{File::Tuning, "/pools/pickups/1/count", json(65), "/pools/pickups/1/count", "from 1 to 64"},
    // Beyond the float range the field's range is no help in reading the fault.
    FieldFault{File::Tuning, "/car/tiltSpeed", json(1e39), "/car/tiltSpeed", "1e+39 is too large"},
    FieldFault{File::Tuning, "/road/chunksCreated", json(65), "/road/chunksCreated", "from 6 to 64"},
    FieldFault{File::Settings, "/http/connectTimeoutSeconds", json(121), "/http/connectTimeoutSeconds",
               "above 0 and at most 120"},
    FieldFault{File::Settings, "/deviceList", json(std::vector<std::string>(1001, "Pixel")), "/deviceList",
               "expected at most 1000 entries, found 1001"}));

// Each template is in range, the pool as a whole is not.
TEST_F(DataLoadersTest, PoolTotalsHaveALimitAcrossTheirTemplates) {
    // The counts add up to 100, 120 and 128 over the first three entries, which is still allowed.
    // The single truck makes 129, so the pointer names entry 3, where the sum passes the limit,
    // and not the large first entry.
    json doc = shipped(File::Tuning);
    doc["pools"]["traffic"] = json::parse(
        R"([{"name": "car", "count": 100}, {"name": "van", "count": 20}, {"name": "bus", "count": 8}, {"name": "truck", "count": 1}])");
    std::string path = writeJson(File::Tuning, doc);
    EXPECT_EQ(faultOf(File::Tuning, path),
              path + ": /pools/traffic/3/count: the traffic pool holds at most 128 cars in all, found 129 up to here");

    // Reads the shipped file again, because the traffic list above would otherwise be reported
    // before the pickups.
    doc = shipped(File::Tuning);
    // The total is count times pickups: 50 times 20 is exactly 1000. The second template adds 1
    // and so reaches 1001, which relies on its shipped entry having one pickup per group.
    doc["pools"]["pickups"][0]["count"] = 50;
    doc["pools"]["pickups"][0]["pickups"] = 20;
    doc["pools"]["pickups"][1]["count"] = 1;
    path = writeJson(File::Tuning, doc);
    EXPECT_EQ(faultOf(File::Tuning, path),
              path + ": /pools/pickups/1/count: the pickup pool holds at most 1000 pickups in all, found 1001 up to here");

    // Right at both limits the pools load.
    doc["pools"]["pickups"].erase(1);
    // One template may fill the whole pool, so 128 passes both the limit of the entry and that of
    // the pool. The pickups left after the erase are the 1000 from above.
    doc["pools"]["traffic"] = json::parse(R"([{"name": "car", "count": 128}])");
    Tuning t = loadTuning(writeJson(File::Tuning, doc));
    EXPECT_EQ(t.pools.traffic[0].count, kMaxTrafficCars);
    EXPECT_EQ(t.pools.pickups[0].count * t.pools.pickups[0].pickups, kMaxPickups);
}

TEST_F(DataLoadersTest, NumbersBeyondTheDoubleRangeNameLineAndColumn) {
    // The numbers are put in as text, because a parsed JSON value could not hold them and would be
    // written out as something else.
    struct Case {
        File file;
        std::string field;   // its text in the shipped file, up to the number
        std::string number;  // put in place of the shipped number
        std::string shown;
    };
    // 310 nines are close to 1e310, beyond the largest double of about 1.8e308. The message shows
    // only the first 24 digits and then dots.
    const std::string digits(310, '9');
    const Case cases[] = {
        {File::Catalogue, "\"reward\": ", "1e400", "1e400"},
        {File::Tuning, "\"hearts\": ", "-1e400", "-1e400"},
        {File::Settings, "\"memoryMB\": ", digits, digits.substr(0, 24) + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fileName(c.file));
        std::string text = readText(kDataDir / fileName(c.file));
        // Points at the first digit of the number, not at its field name, since that is where the
        // message must place the fault. The first match in the file is used.
        const std::size_t at = text.find(c.field) + c.field.size();
        // The shipped number ends at the next comma, newline or closing brace. What stands before
        // it keeps its place, so the offset stays valid after the replacement.
        text.replace(at, text.find_first_of(",\n}", at) - at, c.number);
        const std::size_t lineStart = text.rfind('\n', at) + 1;  // npos + 1 is 0 on the first line
        // The line is the number of newlines before the number plus one.
        const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1;
        std::string path = write(fileName(c.file), text);
        // The column here is counted in bytes, while the loader counts characters. The two agree
        // as long as no letter outside ASCII stands before the number on its line.
        EXPECT_EQ(faultOf(c.file, path), path + ": line " + std::to_string(line) + ", column " +
                                             std::to_string(at - lineStart + 1) + ": number " + c.shown +
                                             " is outside the range of numbers");
    }
}

TEST_F(DataLoadersTest, AFileFarLargerThanAnyDataFileIsRefusedUnread) {
    // One byte over the limit is enough. The text is nothing but spaces, which would give a syntax
    // error if it were parsed, so the message shows that the size is tested first.
    std::string path = write("catalogue.json", std::string(kMaxDataFileBytes + 1, ' '));
    EXPECT_THAT(faultOf(File::Catalogue, path), StartsWith(path + ": file too large"));
}

TEST_F(DataLoadersTest, NestingPastTheDepthLimitNamesWhereItGoesTooDeep) {
    const std::size_t n = kMaxJsonDepth;
    // Opens k arrays and closes them again: 2 gives "[[]]", which is two levels deep.
    auto brackets = [](std::size_t k) { return std::string(k, '[') + std::string(k, ']'); };
    std::string objects;
    // Runs n + 1 times, one level too many. Each opening is five characters long, so the brace
    // that goes too deep stands in column 5n + 1.
    for (std::size_t i = 0; i <= n; ++i) objects += "{\"a\":";
    objects += "1" + std::string(n + 1, '}');
    struct Case {
        const char* what;
        std::string text;
        std::size_t line, column;  // 0: it parses
    };
    // Brackets inside a string don't count, even behind an escaped quote, so three times the limit
    // still parses there. In the case with two lines, the first line already opened one array, so
    // the n-th bracket of the second line is level n + 1. The file of brackets is never closed,
    // yet the fault is the depth at column n + 1 and not the end of the text.
    const Case cases[] = {
        {"at the limit", brackets(n), 0, 0},
        {"brackets in a string", "[\"" + std::string(3 * n, '[') + "\\\"[\"]", 0, 0},
        {"one array past it", brackets(n + 1), 1, n + 1},
        {"objects past it", objects, 1, 5 * n + 1},
        {"after a string with brackets", "[\"]]\\\"[\",\n" + brackets(n), 2, n},
        // Nothing but brackets, as large as a data file may be: refused without holding them all.
        {"a whole file of brackets", std::string(kMaxDataFileBytes, '['), 1, n + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JsonFault fault;
        // Calls the parser directly to compare line, column and problem one by one, with no file
        // and no path in front.
        const auto doc = tryParseJson(c.text, fault);
        if (c.line == 0) {
            EXPECT_TRUE(doc.has_value()) << fault.problem;
            // Cases that must parse have no fault to compare.
            continue;
        }
        ASSERT_FALSE(doc.has_value());
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(fault.column, c.column);
        EXPECT_EQ(fault.problem, "arrays and objects nested deeper than " + std::to_string(n) + " levels");
    }
    // The same limit reached through a loader. The opening text is 10 characters long and its
    // brace is the first level, so the n-th bracket, in column 10 + n, is one level too deep.
    std::string path = write("settings.json", "{\"links\": " + brackets(n) + "}");
    EXPECT_EQ(faultOf(File::Settings, path),
              path + ": line 1, column " + std::to_string(10 + n) + ": arrays and objects nested deeper than " +
                  std::to_string(n) + " levels");
}

// An unclosed string runs to the end of the text; the fault quotes its start only, cut between
// letters of one, two and three bytes alike, so the line stays text a log or a JSON dump takes.
TEST_F(DataLoadersTest, AnUnclosedStringIsQuotedShortAndCutBetweenLetters) {
    // The three letters take one, two and three bytes in UTF-8. A cut at a fixed number of bytes
    // can fall inside the longer ones.
    for (const std::string letter : {"x", "\u00e9", "\u20ac"}) {
        SCOPED_TRACE(letter);
        std::string text = "{\"a\": \"";
        for (int i = 0; i < 4000; ++i) text += letter;
        JsonFault fault;
        ASSERT_FALSE(tryParseJson(text, fault).has_value());
        EXPECT_THAT(fault.problem, HasSubstr("missing closing quote; last read: '\"" + letter + letter));
        // The string is at least 4000 bytes long, so this passes only if the quote was shortened.
        // The size is in bytes, so the bound is the same for all three letters.
        EXPECT_LT(fault.problem.size(), 200u);
        // Writing out JSON throws on text that is not valid UTF-8, which a letter cut in half
        // would be.
        EXPECT_NO_THROW((void)json(fault.problem).dump()) << fault.problem;
    }
}

// Lists of the wrong length: the pointer names the list.
INSTANTIATE_TEST_SUITE_P(ListLengths, FieldFaultTest, ::testing::Values(
    FieldFault{File::Tuning, "/gears/5", removed(), "/gears", "expected exactly 6 entries, found 5"},
    FieldFault{File::Tuning, "/pools/lanes/0", removed(), "/pools/lanes", "expected exactly 6 entries, found 5"},
    FieldFault{File::Tuning, "/pools/traffic", json::array(), "/pools/traffic", "at least 1"},
    FieldFault{File::Settings, "/links/otherGames",
               json::array({{{"name", "Offroad Blaze"}, {"link", "market://details?id=com.roadblaze.offroad"}},
                            {{"name", "Drift Harbour"}, {"link", "market://details?id=com.roadblaze.drift"}}}),
               "/links/otherGames", "expected at least 3 entries, found 2"}));

// Tables the rest of the game indexes without a range test.
struct ListLength {
    std::string pointer;
    // The length the list is brought to before loading, not the length it is shipped with.
    std::size_t size;
    std::string problem;  // empty: the catalogue loads
};

// Separate from FieldFaultTest because some of these cases have to load, which a table of faults
// can't express.
class CatalogueListTest : public DataLoadersTest, public ::testing::WithParamInterface<ListLength> {};

TEST_P(CatalogueListTest, HoldsWhatTheGameIndexes) {
    const ListLength& c = GetParam();
    json doc = shipped(File::Catalogue);
    // A reference into the document, so the two loops change what is written out. They drop
    // entries from the end or repeat the last one. A sixth car is therefore a copy whose id
    // doesn't fit its place, yet the message must name the length.
    json& list = doc[json::json_pointer(c.pointer)];
    while (list.size() > c.size) list.erase(list.size() - 1);
    while (list.size() < c.size) list.push_back(list.back());
    std::string path = writeJson(File::Catalogue, doc);

    if (c.problem.empty()) {
        Catalogue cat = loadCatalogue(path);
        // The mission table and the selection table are filled from the same list, so both must
        // follow its length.
        EXPECT_EQ(cat.missions.MissionObjects.size(), doc["missions"].size());
        EXPECT_EQ(cat.missionSelection.MissionObjects.size(), doc["missions"].size());
    } else {
        EXPECT_EQ(faultOf(File::Catalogue, path), path + ": " + c.pointer + ": " + c.problem);
    }
}

// Missions have only a lower bound, shown from both sides: 21 are refused and 22 load. The other
// lists need their exact length, so one entry more is refused as firmly as one entry less.
INSTANTIATE_TEST_SUITE_P(Counts, CatalogueListTest, ::testing::Values(
    ListLength{"/missions", 21, "expected at least 22 entries, found 21"},
    ListLength{"/missions", 22, ""},
    ListLength{"/challenges", 2, "expected exactly 3 entries, found 2"},
    ListLength{"/challenges", 4, "expected exactly 3 entries, found 4"},
    ListLength{"/chapters", 5, "expected exactly 4 entries, found 5"},
    ListLength{"/cars", 4, "expected exactly 5 entries, found 4"},
    ListLength{"/cars", 6, "expected exactly 5 entries, found 6"}));

TEST_F(DataLoadersTest, ChaptersAreTheFourInTheirOrder) {
    json doc = shipped(File::Catalogue);
    doc["chapters"][1]["id"] = "jungle";
    std::string path = writeJson(File::Catalogue, doc);
    // The chapter number in the message is the index counted from 0, so the second entry is
    // chapter 1.
    EXPECT_EQ(faultOf(File::Catalogue, path), path + ": /chapters/1/id: expected \"forest\" (chapter 1)");

    // All four present but out of order: the chapter index would pick the wrong road.
    doc = shipped(File::Catalogue);
    // Both entries are now in the wrong place, and the fault names the first of them, index 2.
    std::swap(doc["chapters"][2], doc["chapters"][3]);
    path = writeJson(File::Catalogue, doc);
    EXPECT_EQ(faultOf(File::Catalogue, path), path + ": /chapters/2/id: expected \"desert\" (chapter 2)");
}

TEST_F(DataLoadersTest, UntimedChallengeMustHaveNoSpeedTime) {
    json doc = shipped(File::Catalogue);
    // The shipped time stays as it is and is what clashes with the flag, so the message points at
    // "time" and not at "timed".
    doc["challenges"][0]["timed"] = false;
    std::string path = writeJson(File::Catalogue, doc);
    EXPECT_EQ(faultOf(File::Catalogue, path), path + ": /challenges/0/time: expected 0 when \"timed\" is false");

    // Goes on with the same document, in which "timed" is still false, so the time was the only
    // thing left to object to.
    doc["challenges"][0]["time"] = 0;
    path = writeJson(File::Catalogue, doc);
    EXPECT_FALSE(loadCatalogue(path).challenges.ChallengeMode[0].istimeActive);
}

// ---------------------------------------------------------------------------------------------
// Link targets: only http, https and market reach the system's opener

struct LinkCase {
    std::string pointer;
    std::string address;
    std::string problem;                        // empty: accepted
    // Rows with an expected problem leave this null. A row that is accepted must give a function,
    // because the test calls it without checking.
    std::string (*read)(const Settings&) = nullptr;  // where an accepted address lands
};

// These readers have a plain function's type so that the table can hold them as pointers, each
// picking the one setting that its pointer fills.
std::string privacyPage(const Settings& s) { return s.links.privacyPage; }
std::string storePage(const Settings& s) { return s.links.storePage; }
std::string probeUrl(const Settings& s) { return s.probeUrl; }
std::string analyticsEndpoint(const Settings& s) { return s.analyticsEndpoint; }

// Shows pointer and address when a case fails, in place of the raw bytes of the struct.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.pointer << " = " << c.address; }

class LinkTest : public DataLoadersTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkTest, OnlyAllowedSchemesPass) {
    const LinkCase& c = GetParam();
    json doc = shipped(File::Settings);
    doc[json::json_pointer(c.pointer)] = c.address;
    std::string path = writeJson(File::Settings, doc);

    if (c.problem.empty()) {
        EXPECT_EQ(c.read(loadSettings(path)), c.address);
    } else {
        // Compares the whole message, so the list of allowed schemes in it is checked as well.
        EXPECT_EQ(faultOf(File::Settings, path), path + ": " + c.pointer + ": " + c.problem);
    }
}

// There are two lists of allowed schemes. Links that are opened may also use market, while the
// addresses for requests take http and https only. An empty address is accepted for the analytics
// endpoint but refused for the store page. The ftp row keeps the ending that its field requires,
// so that the scheme is the only thing wrong with it.
INSTANTIATE_TEST_SUITE_P(Schemes, LinkTest, ::testing::Values(
    LinkCase{"/links/privacyPage", "https://roadblaze.example/privacy?lang=en", "", privacyPage},
    LinkCase{"/links/privacyPage", "HTTP://roadblaze.example/privacy", "", privacyPage},
    LinkCase{"/links/storePage", "market://details?id=com.roadblaze.other", "", storePage},
    LinkCase{"/probeUrl", "http://127.0.0.1:8080/", "", probeUrl},
    LinkCase{"/links/privacyPage", "javascript:alert(1)",
             "scheme \"javascript\" is not allowed; expected http, https or market"},
    LinkCase{"/links/social/youtube", "file:///etc/passwd",
             "scheme \"file\" is not allowed; expected http, https or market"},
    LinkCase{"/links/otherGames/1/link", "intent://details#Intent;end",
             "scheme \"intent\" is not allowed; expected http, https or market"},
    LinkCase{"/links/makerGames", "mailto:games@roadblaze.example",
             "scheme \"mailto\" is not allowed; expected http, https or market"},
    LinkCase{"/links/featuredGame", "roadblaze.example/offroad",
             "expected an address starting with http, https or market://"},
    LinkCase{"/links/storePage", "https://", "expected a host name"},
    LinkCase{"/links/storePage", "https:roadblaze.example", "expected \"https://\" after the scheme"},
    LinkCase{"/links/storePage", "https://roadblaze.example/a page", "expected an address without spaces or control characters"},
    LinkCase{"/links/storePage", "", "expected a non-empty text"},
    // Requests go to web servers only.
    LinkCase{"/probeUrl", "market://details?id=com.roadblaze.highway",
             "scheme \"market\" is not allowed; expected http or https"},
    LinkCase{"/adStatusBaseUrl", "ftp://api.roadblaze.example/api/get_app/",
             "scheme \"ftp\" is not allowed; expected http or https"},
    LinkCase{"/analyticsEndpoint", "", "", analyticsEndpoint},
    LinkCase{"/analyticsEndpoint", "https://collect.roadblaze.example/events", "", analyticsEndpoint},
    LinkCase{"/analyticsEndpoint", "file:///tmp/events", "scheme \"file\" is not allowed; expected http or https"}));

// ---------------------------------------------------------------------------------------------
// Shader variants

TEST_F(DataLoadersTest, MissingShaderVariantFileIsNoListAndNoLogLine) {
    // Collects what is logged from here on, so the last check can show that a missing file is not
    // mentioned at all.
    ScopedLogCapture log;
    EXPECT_EQ(loadShaderVariants(dir_.string()), std::nullopt);
    // With the folder there and only the file missing, the answer must be the same as with no
    // folder.
    fs::create_directories(dir_ / "resources" / "NewShaders");
    EXPECT_EQ(loadShaderVariants(dir_.string()), std::nullopt);
    EXPECT_TRUE(log.sink().lines().empty());
}

TEST_F(DataLoadersTest, ShaderVariantFileIsReadInOrder) {
    write("resources/NewShaders/NewShaderVariants.json",
          R"({"variants": [{"shader": "A", "keywords": ["X", "Y"]}, {"shader": "B", "keywords": []}]})");
    auto variants = loadShaderVariants(dir_.string());
    ASSERT_TRUE(variants.has_value());
    // Ends the test before the entries are indexed if one is missing.
    ASSERT_EQ(variants->size(), 2u);
    EXPECT_EQ((*variants)[0].shader, "A");
    EXPECT_EQ((*variants)[0].keywords, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ((*variants)[1].shader, "B");
    // A variant without keywords is valid as long as the field is there; leaving the field out is
    // a fault.
    EXPECT_TRUE((*variants)[1].keywords.empty());
}

TEST_F(DataLoadersTest, BrokenShaderVariantFileThrows) {
    struct Case {
        std::string text;
        std::string fault;  // after "<file>: "
    };
    // In the first case the comma between the two fields is missing, and the fault is placed at
    // the opening quote of "keywords", the 18th character of the second line. The later ones parse
    // and break a rule about the content, so they name a pointer instead. A repeated keyword is
    // blamed on its second place, index 1, and a wrong top level has no pointer to name.
    const Case cases[] = {
        {"{\"variants\": [\n  {\"shader\": \"A\" \"keywords\": []}]}", "line 2, column 18: syntax error"},
        {R"({"variants": [{"shader": "A"}]})", "/variants/0/keywords: missing field"},
        {R"({"variants": [{"shader": "", "keywords": []}]})", "/variants/0/shader: expected a non-empty text"},
        {R"({"variants": [{"shader": "A", "keywords": ["FOG", 3]}]})", "/variants/0/keywords/1: expected a non-empty text"},
        {R"({"variants": [{"shader": "A", "keywords": ["FOG", "FOG"]}]})", "/variants/0/keywords/1: keyword \"FOG\" listed twice"},
        {R"([])", "top level: expected an object"},
    };
    // The loader is given only the folder and adds the rest itself, so the path expected in its
    // messages is put together here.
    std::string path = (dir_ / "resources" / "NewShaders" / "NewShaderVariants.json").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Writes over the file of the case before, so each pass loads its own text from the same
        // path.
        write("resources/NewShaders/NewShaderVariants.json", c.text);
        // faultOf() can't be used here, since it works on the three files of the enum and this
        // loader takes a folder. Reaching the line after the call means that nothing was thrown.
        try {
            loadShaderVariants(dir_.string());
            ADD_FAILURE() << "no DataError";
        } catch (const DataError& e) {
            EXPECT_THAT(e.what(), StartsWith(path + ": " + c.fault));
        }
    }
}

}  // namespace
}  // namespace rb::game
