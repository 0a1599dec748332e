/*
 * Turns the tuning file's text into a Tuning and stops at the first value that is out of range or
 * clashes with another. parseTuning hands one root reader and one result to a function per
 * section, and each function checks its section while filling its part. Order counts: readPools
 * compares the lanes with the car's boundaries in the shared result, so readCar has to run before
 * it.
 */
#include "game/profile/tuning.h"

#include <fmt/format.h>

#include "platform/core/json_file.h"

namespace rb::game {

namespace {

// A booster pickup adds this much to the gauge and one to the level.
constexpr float kGaugePerPickup = 33.33f;

// What a road of this game can hold. Speeds are in the units the speedometer shows.
constexpr double kMaxSpeed = 500;
constexpr double kMaxAcceleration = 1000;
constexpr double kMaxSideways = 100;  // metres either side of the road's middle
constexpr int kMaxGearTorque = 100'000;
constexpr std::size_t kMaxTemplates = 16;
// One group at both limits would be 64 × 20 = 1280 pickups, more than kMaxPickups, so the running
// total in readPools is still needed.
constexpr int kMaxPickupGroupCopies = 64;
constexpr int kMaxPickupsPerGroup = 20;
constexpr double kMaxPickupSpacing = 50;
constexpr double kMaxChunkLength = 2000;
constexpr int kMaxChunksCreated = 64;

// minSpeed and minBoundary are read first because they are the lower bounds for maxSpeed and
// maxBoundary. The third value of a braced NumberRange shuts out the lower bound itself, so with
// minSpeed 20 a maxSpeed of 20 fails.
void readCar(const JsonReader& root, Tuning& out) {
    JsonReader c = root.child("car");
    CarTuning& car = out.car;
    car.minSpeed = c.getFloat("minSpeed", NumberRange::between(0, kMaxSpeed));
    car.maxSpeed = c.getFloat("maxSpeed", NumberRange{car.minSpeed, kMaxSpeed, true});
    car.tiltSpeed = c.getFloat("tiltSpeed", NumberRange{0.0, kMaxSideways, true});
    car.speedOffset = c.getFloat("speedOffset", NumberRange{0.0, kMaxAcceleration, true});
    car.returnOffset = c.getFloat("returnOffset", NumberRange::between(0, kMaxAcceleration));
    car.zRot = c.getFloat("zRot", NumberRange::between(0, 45));
    car.bodyTiltValue = c.getFloat("bodyTiltValue", NumberRange::between(0, 100));
    car.minBoundary = c.getFloat("minBoundary", NumberRange::between(-kMaxSideways, kMaxSideways));
    car.maxBoundary = c.getFloat("maxBoundary", NumberRange{car.minBoundary, kMaxSideways, true});
}

// The array must hold exactly kGearCount entries. The first one pushes speed 0, which gives every
// later entry a previous gear to be compared with; speeds of 0, 40, 40 fail at the third.
void readGears(const JsonReader& root, Tuning& out) {
    auto gears = root.array("gears", kGearCount, kGearCount);
    for (std::size_t i = 0; i < gears.size(); ++i) {
        GearTuning g;
        // Taken from the position in the array, not from the file, so numbers cannot repeat or
        // skip.
        g.gearNo = static_cast<int>(i) + 1;
        if (i == 0) {
            g.speed = gears[i].getInt("speed");
            if (g.speed != 0) {
                gears[i].fail("speed", "expected 0: the first gear is where a standing car starts");
            }
        } else {
            // A gear that does not begin above the one below could never be shifted into.
            g.speed = gears[i].getInt("speed", NumberRange{static_cast<double>(out.gears.back().speed), kMaxSpeed, true});
        }
        g.gearTorque = gears[i].getInt("gearTorque", NumberRange::between(0, kMaxGearTorque));
        out.gears.push_back(g);
    }
}

void readPools(const JsonReader& root, Tuning& out) {
    JsonReader p = root.child("pools");
    // Placing a traffic car tests it against every other one, so the pool's cost grows with the
    // square of its size.
    int cars = 0;
    for (const JsonReader& t : p.array("traffic", 1, kMaxTemplates)) {
        TrafficTemplate rec;
        rec.name = t.getChoice("name", {"car", "van", "truck", "bus"});
        rec.count = t.getInt("count", NumberRange::between(1, kMaxTrafficCars));
        // The total is checked after each template, so the fault names the one that goes over: 100
        // cars and then 40 make 140, above 128, and fail at the second.
        cars += rec.count;
        if (cars > kMaxTrafficCars) {
            t.fail("count", fmt::format("the traffic pool holds at most {} cars in all, found {} up to here",
                                        kMaxTrafficCars, cars));
        }
        out.pools.traffic.push_back(std::move(rec));
    }
    int pickups = 0;
    for (const JsonReader& g : p.array("pickups", 1, kMaxTemplates)) {
        PickupGroup rec;
        rec.kind = g.getChoice("kind", {"coins", "booster"});
        rec.count = g.getInt("count", NumberRange::between(1, kMaxPickupGroupCopies));
        rec.pickups = g.getInt("pickups", NumberRange::between(1, kMaxPickupsPerGroup));
        // Pickups of one group at the same spot would be collected as one.
        rec.spacing = g.getFloat("spacing", rec.pickups > 1 ? NumberRange{0.0, kMaxPickupSpacing, true}
                                                            : NumberRange::between(0, kMaxPickupSpacing));
        // Counts single pickups, not groups: 60 copies of 10 make 600, and a further 50 copies of
        // 9 bring the total to 1050, which fails.
        pickups += rec.count * rec.pickups;
        if (pickups > kMaxPickups) {
            g.fail("count", fmt::format("the pickup pool holds at most {} pickups in all, found {} up to here",
                                        kMaxPickups, pickups));
        }
        out.pools.pickups.push_back(std::move(rec));
    }

    auto lanes = p.array("lanes", kLaneCount, kLaneCount);
    const CarTuning& car = out.car;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        float x = lanes[i].asFloat();
        if (i > 0 && !(x > out.pools.lanes.back())) {
            lanes[i].fail("expected lanes from left to right, each right of the one before");
        }
        // Indexes 0 to 2 are the left half. Zero belongs to it, so -8, -5, 0, 2, 5, 8 passes this
        // split, while a 0 at index 3 does not.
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
    out.road.chunkLength = r.getFloat("chunkLength", NumberRange{0.0, kMaxChunkLength, true});
    out.road.chunksSwitchedOn = r.getInt("chunksSwitchedOn");
    if (out.road.chunksSwitchedOn != kRoadChunksOn) {
        r.fail("chunksSwitchedOn", fmt::format("expected {}: a chunk leapfrogs {} chunk lengths", kRoadChunksOn,
                                               kRoadChunksOn));
    }
    // At least as many chunks must exist as are switched on, because ChunksSpawner::start turns on
    // the first ones by index and would run past the end of a shorter list.
    out.road.chunksCreated = r.getInt("chunksCreated", NumberRange::between(out.road.chunksSwitchedOn, kMaxChunksCreated));
}

void readRun(const JsonReader& root, Tuning& out) {
    JsonReader r = root.child("run");
    out.run.hearts = r.getInt("hearts", NumberRange::between(1, 10));
    // Read as an integer so that the file can only give whole levels, although the field is a
    // float.
    out.run.boosterNum = static_cast<float>(r.getInt("boosterNum", NumberRange::between(0, 3)));
    out.run.boosterIncrement = r.getFloat("boosterIncrement", NumberRange::between(0, 3 * kGaugePerPickup));
    // The nitro drains the gauge over boosterNum × 3 seconds: a filled gauge with no level
    // behind it would never drain.
    if (out.run.boosterIncrement > out.run.boosterNum * kGaugePerPickup + 0.01f) {
        // The 0.01 absorbs float rounding. Level 1 allows about 33.34, so an increment of 40 fails
        // there but passes at level 2.
        r.fail("boosterIncrement", fmt::format("expected at most {} for a boosterNum of {}",
                                               out.run.boosterNum * kGaugePerPickup, out.run.boosterNum));
    }
    out.run.minimumSpeedForGainScore = r.getFloat("minimumSpeedForGainScore", NumberRange::between(0, kMaxSpeed));
}

}  // namespace

Tuning loadTuning(const std::string& path) {
    return loadGuarded(path, [&] { return parseTuning(readDataFile(path), path); });
}

// A fault in any section leaves by exception, so a caller gets either a completely checked Tuning
// or none.
Tuning parseTuning(const std::string& text, const std::string& file) {
    nlohmann::json doc = parseJson(text, file);
    JsonReader root = JsonReader(doc, file).asObject();
    Tuning out;
    readCar(root, out);
    readGears(root, out);
    readPools(root, out);
    readRoad(root, out);
    readRun(root, out);
    return out;
}

}  // namespace rb::game
