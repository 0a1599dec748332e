/*
 * Turns the catalogue text into the records that the menus and a run share, checking values as
 * they are read. parseCatalogue hands the document's root to one reader function per section, and
 * each appends to the same Catalogue. Missions and challenges each fill a play table and a
 * selection list that match index for index, so both must grow together. Chapters and cars are
 * checked against their place in the file, because that place is their index.
 */
#include "game/profile/catalogue.h"

#include <fmt/format.h>

#include "platform/core/json_file.h"

namespace rb::game {

namespace {

// What a run of this game can hold: beyond these a mission could not be driven in a sitting and a
// payout would approach the balance's limit.
constexpr double kMaxMissionMetres = 200'000;
// The same length as the mission limit: challenge distances are in kilometres, mission distances
// in metres.
constexpr double kMaxChallengeKm = 200;
constexpr double kMaxSeconds = 36'000;
constexpr int kMaxNearMisses = 10'000;
constexpr int kMaxReward = 100'000;      // coins for one level or course
constexpr int kMaxGemsReward = 10'000;
constexpr int kMaxPrice = 10'000'000;
constexpr int kMaxVideos = 100;
constexpr int kMaxTopSpeed = 500;        // km/h
constexpr std::size_t kMaxNameChars = 64;
constexpr std::size_t kMaxObjectiveChars = 256;

// The order fixes the chapter index: readChapters compares the id at place i with entry i here.
const char* const kChapterIds[kChapterCount] = {"highway", "forest", "desert", "snow"};

// Needs exactly three parts, in the order red, green, blue; a value outside 0 to 1 is a fault and
// is not clamped.
glm::vec3 readColour(const JsonReader& parent, std::string_view name) {
    auto parts = parent.array(name, 3, 3);
    glm::vec3 c;
    for (int i = 0; i < 3; ++i) {
        c[i] = parts[i].asFloat(NumberRange::between(0, 1));
    }
    return c;
}

void readMissions(const JsonReader& root, Catalogue& out) {
    for (const JsonReader& m : root.array("missions", kMinMissions, kMaxMissions)) {
        Gameplay_Missons::GAMEPLAY_MISSION rec;
        rec.MissionName = m.getString("name", false, kMaxNameChars);
        rec.TargetStatement = m.getString("objective", false, kMaxObjectiveChars);
        // The third field of the range leaves out 0 itself, so a mission always has some road to
        // drive.
        rec.distance = m.getFloat("distance", NumberRange{0.0, kMaxMissionMetres, true});
        // The run's time-out test runs even when the clock is off, so an untimed mission needs
        // a positive time too.
        rec.time = m.getFloat("time", NumberRange{0.0, kMaxSeconds, true});
        rec.istimeActive = m.getBool("timed");
        rec.levelReward = m.getInt("reward", NumberRange::between(0, kMaxReward));

        MissionSelection::MissionObject obj;
        obj.Reward = rec.levelReward;
        obj.TargetStatement = rec.TargetStatement;
        obj.MissionName = rec.MissionName;
        // Counted before this mission is added, so the first gets 0 + 1 = 1 and the one at index
        // 21 gets 22.
        obj.MissionNumber = static_cast<int>(out.missionSelection.MissionObjects.size()) + 1;

        // The move has to come after obj has copied the texts, since a moved-from string no longer
        // has a known content.
        out.missions.MissionObjects.push_back(std::move(rec));
        out.missionSelection.MissionObjects.push_back(std::move(obj));
    }
    // A full copy, taken once the loop has added all missions; later changes to one table do not
    // reach the other.
    out.endlessSelection.MissionObjects = out.missions.MissionObjects;
}

void readChallenges(const JsonReader& root, Catalogue& out) {
    for (const JsonReader& c : root.array("challenges", kChallengeCount, kChallengeCount)) {
        GamePlay_Challenges::GamePlay_Challenge rec;
        rec.TargetStatement = c.getString("objective", false, kMaxObjectiveChars);
        rec.distance = c.getFloat("distance", NumberRange{0.0, kMaxChallengeKm, true});
        rec.NeartoMiss = c.getInt("nearMisses", NumberRange::between(0, kMaxNearMisses));
        rec.istimeActive = c.getBool("timed");
        // A course wins only once the speed clock has reached its time, and the clock counts only
        // when it is active: an inactive clock with a positive time would make it unwinnable.
        if (rec.istimeActive) {
            rec.time = c.getFloat("time", NumberRange{0.0, kMaxSeconds, true});
        } else {
            rec.time = c.getFloat("time", NumberRange::between(0, kMaxSeconds));
            if (rec.time != 0) {
                c.fail("time", "expected 0 when \"timed\" is false");
            }
        }
        rec.Reward = c.getInt("reward", NumberRange::between(0, kMaxReward));
        rec.gemsReward = c.getInt("gemsReward", NumberRange::between(0, kMaxGemsReward));

        // Copies the objective before the next line moves rec away.
        out.challengeSelection.MissionObjects.push_back({rec.TargetStatement});
        out.challenges.ChallengeMode.push_back(std::move(rec));
    }
}

void readChapters(const JsonReader& root, Catalogue& out) {
    auto chapters = root.array("chapters", kChapterCount, kChapterCount);
    for (int i = 0; i < kChapterCount; ++i) {
        const JsonReader& c = chapters[i];
        ChapterRecord rec;
        rec.id = c.getString("id", true, kMaxNameChars);
        // The id must be right for its place, so swapping two chapters in the file is a fault even
        // though both ids are known.
        if (rec.id != kChapterIds[i]) {
            c.fail("id", fmt::format("expected \"{}\" (chapter {})", kChapterIds[i], i));
        }
        rec.name = c.getString("name", false, kMaxNameChars);
        rec.sky = readColour(c, "sky");
        rec.fog = readColour(c, "fog");
        rec.road = readColour(c, "road");
        rec.ground = readColour(c, "ground");
        out.chapters.push_back(std::move(rec));
    }
}

void readCars(const JsonReader& root, Catalogue& out) {
    auto cars = root.array("cars", kCarCount, kCarCount);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const JsonReader& c = cars[i];
        CarRecord rec;
        rec.id = c.getInt("id");
        // The fourth entry, for example, must carry id 3. A gap, a repeat or a different order
        // would make the id point at another car's data.
        if (rec.id != static_cast<int>(i)) {
            c.fail("id", fmt::format("expected {} (car ids count from 0 in list order)", i));
        }
        rec.name = c.getString("name", false, kMaxNameChars);
        rec.price = c.getInt("price", NumberRange::between(0, kMaxPrice));
        rec.currency = c.getChoice("currency", {"coins", "gems"}) == "gems" ? Currency::Gems : Currency::Coins;
        // The unlock compares the video count for equality after a video, so 0 could never match.
        rec.videosNeeded = c.getInt("videos", NumberRange::between(1, kMaxVideos));
        rec.speed = c.getFloat("speed", NumberRange::between(0, 1));
        rec.handling = c.getFloat("handling", NumberRange::between(0, 1));
        rec.braking = c.getFloat("braking", NumberRange::between(0, 1));
        rec.acceleration = c.getFloat("acceleration", NumberRange::between(0, 1));
        rec.topSpeed = c.getInt("topSpeed", NumberRange::between(1, kMaxTopSpeed));
        out.cars.push_back(std::move(rec));
    }
}

}  // namespace

// The sections are read in this fixed order, so when several have faults, one in the missions is
// named before one in the cars, wherever they stand in the text. `out` is returned only when all
// four readers have finished, so a caller never sees a half-filled catalogue.
Catalogue parseCatalogue(const std::string& text, const std::string& file) {
    nlohmann::json doc = parseJson(text, file);
    JsonReader root = JsonReader(doc, file).asObject();
    Catalogue out;
    readMissions(root, out);
    readChallenges(root, out);
    readChapters(root, out);
    readCars(root, out);
    return out;
}

// Reading and parsing both run inside the guard, so a failure in either passes through it with the
// path at hand.
Catalogue loadCatalogue(const std::string& path) {
    return loadGuarded(path, [&] { return parseCatalogue(readDataFile(path), path); });
}

}  // namespace rb::game
