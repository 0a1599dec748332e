#include "game/profile/tuning.h"

#include <fmt/format.h>

#include "platform/core/json_file.h"

namespace rb::game {

namespace {

// A booster pickup adds this much to the gauge and one to the level.
constexpr float kGaugePerPickup = 33.33f;

void readCar(const JsonReader& root, Tuning& out) {
    JsonReader c = root.child("car");
    CarTuning& car = out.car;
    car.minSpeed = c.getFloat("minSpeed", NumberRange::atLeast(0));
    car.maxSpeed = c.getFloat("maxSpeed", NumberRange::above(car.minSpeed));
    car.tiltSpeed = c.getFloat("tiltSpeed", NumberRange::above(0));
    car.speedOffset = c.getFloat("speedOffset", NumberRange::above(0));
    car.returnOffset = c.getFloat("returnOffset", NumberRange::atLeast(0));
    car.zRot = c.getFloat("zRot", NumberRange::between(0, 45));
    car.bodyTiltValue = c.getFloat("bodyTiltValue", NumberRange::atLeast(0));
    car.minBoundary = c.getFloat("minBoundary");
    car.maxBoundary = c.getFloat("maxBoundary", NumberRange::above(car.minBoundary));
}

void readGears(const JsonReader& root, Tuning& out) {
    auto gears = root.array("gears", kGearCount, kGearCount);
    for (std::size_t i = 0; i < gears.size(); ++i) {
        GearTuning g;
        g.gearNo = static_cast<int>(i) + 1;
        if (i == 0) {
            g.speed = gears[i].getInt("speed");
            if (g.speed != 0) {
                gears[i].fail("speed", "expected 0: the first gear is where a standing car starts");
            }
        } else {
            // A gear that does not begin above the one below could never be shifted into.
            g.speed = gears[i].getInt("speed", NumberRange::above(out.gears.back().speed));
        }
        g.gearTorque = gears[i].getInt("gearTorque", NumberRange::atLeast(0));
        out.gears.push_back(g);
    }
}

void readPools(const JsonReader& root, Tuning& out) {
    JsonReader p = root.child("pools");
    for (const JsonReader& t : p.array("traffic", 1)) {
        TrafficTemplate rec;
        rec.name = t.getChoice("name", {"car", "van", "truck", "bus"});
        rec.count = t.getInt("count", NumberRange::atLeast(1));
        out.pools.traffic.push_back(std::move(rec));
    }
    for (const JsonReader& g : p.array("pickups", 1)) {
        PickupGroup rec;
        rec.kind = g.getChoice("kind", {"coins", "booster"});
        rec.count = g.getInt("count", NumberRange::atLeast(1));
        rec.pickups = g.getInt("pickups", NumberRange::atLeast(1));
        // Pickups of one group at the same spot would be collected as one.
        rec.spacing = g.getFloat("spacing", rec.pickups > 1 ? NumberRange::above(0) : NumberRange::atLeast(0));
        out.pools.pickups.push_back(std::move(rec));
    }

    auto lanes = p.array("lanes", kLaneCount, kLaneCount);
    const CarTuning& car = out.car;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        float x = lanes[i].asFloat();
        if (i > 0 && !(x > out.pools.lanes.back())) {
            lanes[i].fail("expected lanes from left to right, each right of the one before");
        }
        bool leftHalf = i < kLaneCount / 2;
        if (leftHalf && x > 0) {
            lanes[i].fail("expected a left-half lane at x of at most 0");
        }
        if (!leftHalf && x <= 0) {
            lanes[i].fail("expected a right-half lane at x above 0");
        }
        // The car has to reach every lane to collect its pickups.
        if (x < car.minBoundary || x > car.maxBoundary) {
            lanes[i].fail(fmt::format("lane outside the car's limits /car/minBoundary and /car/maxBoundary ({} to {})",
                                      car.minBoundary, car.maxBoundary));
        }
        out.pools.lanes.push_back(x);
    }
}

void readRoad(const JsonReader& root, Tuning& out) {
    JsonReader r = root.child("road");
    out.road.chunkLength = r.getFloat("chunkLength", NumberRange::above(0));
    out.road.chunksSwitchedOn = r.getInt("chunksSwitchedOn");
    if (out.road.chunksSwitchedOn != kRoadChunksOn) {
        r.fail("chunksSwitchedOn", fmt::format("expected {}: a chunk leapfrogs {} chunk lengths", kRoadChunksOn,
                                               kRoadChunksOn));
    }
    out.road.chunksCreated = r.getInt("chunksCreated", NumberRange::atLeast(out.road.chunksSwitchedOn));
}

void readRun(const JsonReader& root, Tuning& out) {
    JsonReader r = root.child("run");
    out.run.hearts = r.getInt("hearts", NumberRange::between(1, 10));
    out.run.boosterNum = static_cast<float>(r.getInt("boosterNum", NumberRange::between(0, 3)));
    out.run.boosterIncrement = r.getFloat("boosterIncrement", NumberRange::between(0, 3 * kGaugePerPickup));
    // The nitro drains the gauge over boosterNum × 3 seconds: a filled gauge with no level
    // behind it would never drain.
    if (out.run.boosterIncrement > out.run.boosterNum * kGaugePerPickup + 0.01f) {
        r.fail("boosterIncrement", fmt::format("expected at most {} for a boosterNum of {}",
                                               out.run.boosterNum * kGaugePerPickup, out.run.boosterNum));
    }
    out.run.minimumSpeedForGainScore = r.getFloat("minimumSpeedForGainScore", NumberRange::atLeast(0));
}

}  // namespace

Tuning loadTuning(const std::string& path) {
    nlohmann::json doc = readJsonFile(path);
    JsonReader root = JsonReader(doc, path).asObject();
    Tuning out;
    readCar(root, out);
    readGears(root, out);
    readPools(root, out);
    readRoad(root, out);
    readRun(root, out);
    return out;
}

}  // namespace rb::game
