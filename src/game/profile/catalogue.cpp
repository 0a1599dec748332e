#include "game/profile/catalogue.h"

#include <fmt/format.h>

#include "platform/core/json_file.h"

namespace rb::game {

namespace {

const char* const kChapterIds[kChapterCount] = {"highway", "forest", "desert", "snow"};

glm::vec3 readColour(const JsonReader& parent, std::string_view name) {
    auto parts = parent.array(name, 3, 3);
    glm::vec3 c;
    for (int i = 0; i < 3; ++i) {
        c[i] = parts[i].asFloat(NumberRange::between(0, 1));
    }
    return c;
}

void readMissions(const JsonReader& root, Catalogue& out) {
    for (const JsonReader& m : root.array("missions", kMinMissions)) {
        Gameplay_Missons::GAMEPLAY_MISSION rec;
        rec.MissionName = m.getString("name", false);
        rec.TargetStatement = m.getString("objective", false);
        rec.distance = m.getFloat("distance", NumberRange::above(0));
        // The run's time-out test runs even when the clock is off, so an untimed mission needs
        // a positive time too.
        rec.time = m.getFloat("time", NumberRange::above(0));
        rec.istimeActive = m.getBool("timed");
        rec.levelReward = m.getInt("reward", NumberRange::atLeast(0));

        MissionSelection::MissionObject obj;
        obj.Reward = rec.levelReward;
        obj.TargetStatement = rec.TargetStatement;
        obj.MissionName = rec.MissionName;
        obj.MissionNumber = static_cast<int>(out.missionSelection.MissionObjects.size()) + 1;

        out.missions.MissionObjects.push_back(std::move(rec));
        out.missionSelection.MissionObjects.push_back(std::move(obj));
    }
    out.endlessSelection.MissionObjects = out.missions.MissionObjects;
}

void readChallenges(const JsonReader& root, Catalogue& out) {
    for (const JsonReader& c : root.array("challenges", kChallengeCount, kChallengeCount)) {
        GamePlay_Challenges::GamePlay_Challenge rec;
        rec.TargetStatement = c.getString("objective", false);
        rec.distance = c.getFloat("distance", NumberRange::above(0));
        rec.NeartoMiss = c.getInt("nearMisses", NumberRange::atLeast(0));
        rec.istimeActive = c.getBool("timed");
        // A course wins only once the speed clock has reached its time, and the clock counts only
        // when it is active: an inactive clock with a positive time would make it unwinnable.
        if (rec.istimeActive) {
            rec.time = c.getFloat("time", NumberRange::above(0));
        } else {
            rec.time = c.getFloat("time", NumberRange::atLeast(0));
            if (rec.time != 0) {
                c.fail("time", "expected 0 when \"timed\" is false");
            }
        }
        rec.Reward = c.getInt("reward", NumberRange::atLeast(0));
        rec.gemsReward = c.getInt("gemsReward", NumberRange::atLeast(0));

        out.challengeSelection.MissionObjects.push_back({rec.TargetStatement});
        out.challenges.ChallengeMode.push_back(std::move(rec));
    }
}

void readChapters(const JsonReader& root, Catalogue& out) {
    auto chapters = root.array("chapters", kChapterCount, kChapterCount);
    for (int i = 0; i < kChapterCount; ++i) {
        const JsonReader& c = chapters[i];
        ChapterRecord rec;
        rec.id = c.getString("id");
        if (rec.id != kChapterIds[i]) {
            c.fail("id", fmt::format("expected \"{}\" (chapter {})", kChapterIds[i], i));
        }
        rec.name = c.getString("name", false);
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
        if (rec.id != static_cast<int>(i)) {
            c.fail("id", fmt::format("expected {} (car ids count from 0 in list order)", i));
        }
        rec.name = c.getString("name", false);
        rec.price = c.getInt("price", NumberRange::atLeast(0));
        rec.currency = c.getChoice("currency", {"coins", "gems"}) == "gems" ? Currency::Gems : Currency::Coins;
        // The unlock compares the video count for equality after a video, so 0 could never match.
        rec.videosNeeded = c.getInt("videos", NumberRange::atLeast(1));
        rec.speed = c.getFloat("speed", NumberRange::between(0, 1));
        rec.handling = c.getFloat("handling", NumberRange::between(0, 1));
        rec.braking = c.getFloat("braking", NumberRange::between(0, 1));
        rec.acceleration = c.getFloat("acceleration", NumberRange::between(0, 1));
        rec.topSpeed = c.getInt("topSpeed", NumberRange::above(0));
        out.cars.push_back(std::move(rec));
    }
}

}  // namespace

Catalogue loadCatalogue(const std::string& path) {
    nlohmann::json doc = readJsonFile(path);
    JsonReader root = JsonReader(doc, path).asObject();
    Catalogue out;
    readMissions(root, out);
    readChallenges(root, out);
    readChapters(root, out);
    readCars(root, out);
    return out;
}

}  // namespace rb::game
