#pragma once
// Gameplay tuning from data/tuning.json: the numbers the gameplay scene builder puts on the car,
// the gear table, the traffic and pickup pools, the road and the run controller. Plain values;
// the loader has already checked that they fit together.
#include <string>
#include <vector>

namespace rb::game {

// `MyPlayer`'s scene values; speeds in world units per second, shown as km/h.
struct CarTuning {
    float minSpeed = 0;      // floor while coasting in the manual scheme
    float maxSpeed = 0;      // until the run start replaces it with the car's top speed
    float tiltSpeed = 0;     // sideways speed of the body at full steering
    float speedOffset = 0;   // forward acceleration in gears 0 to 4
    float returnOffset = 0;  // deceleration while coasting in the manual scheme
    float zRot = 0;          // body yaw at full steering, degrees
    float bodyTiltValue = 0; // roll factor of the body lean
    float minBoundary = 0;   // sideways limits of the body's local x
    float maxBoundary = 0;
};

// One `Gears` record of `PlayerGearSystem`.
struct GearTuning {
    int gearNo = 0;      // 1 for the first gear
    int speed = 0;       // forward speed at which the gear begins
    int gearTorque = 0;  // carried in the record; nothing reads it
};

// A traffic template and how many copies of it the pool makes.
struct TrafficTemplate {
    std::string name;  // "car", "van", "truck" or "bus"
    int count = 1;
};

// A pickup group template: a row of pickups along the lane.
struct PickupGroup {
    std::string kind;  // "coins" or "booster"
    int count = 1;     // copies in the pool
    int pickups = 1;   // pickups in one group
    float spacing = 0; // metres between neighbouring pickups of a group
};

struct PoolTuning {
    std::vector<TrafficTemplate> traffic;
    std::vector<PickupGroup> pickups;
    // World x of the lane markers, left to right; both pools use them. Three lanes each way:
    // the left half (x <= 0) carries the oncoming traffic of two-way runs.
    std::vector<float> lanes;
};

// `ChunksSpawner`'s scene values.
struct RoadTuning {
    float chunkLength = 0;     // `Spawning_Z_Factor`
    int chunksCreated = 0;     // `total_To_Spawn`
    int chunksSwitchedOn = 0;  // `initial_OnChunks`
};

// `GameManager`'s scene values.
struct RunTuning {
    int hearts = 0;                       // starting `playerhealthcount`
    float boosterIncrement = 0;           // starting gauge, percent
    float boosterNum = 0;                 // starting booster level, 0 to 3
    float minimumSpeedForGainScore = 0;
};

struct Tuning {
    CarTuning car;
    std::vector<GearTuning> gears;  // rising; kGearCount of them
    PoolTuning pools;
    RoadTuning road;
    RunTuning run;
};

// The car controller's thrust changes at gear 5, so the table has six gears.
inline constexpr int kGearCount = 6;
inline constexpr int kLaneCount = 6;
// A chunk leapfrogs six chunk lengths, so exactly six switched-on chunks make a road without gaps
// or overlaps.
inline constexpr int kRoadChunksOn = 6;

// The pools' totals over all templates.
inline constexpr int kMaxTrafficCars = 128;
inline constexpr int kMaxPickups = 1000;

// Reads and validates data/tuning.json; throws rb::DataError naming the first fault, and nothing
// else.
Tuning loadTuning(const std::string& path);
// The same for the file's text; `file` names it in the faults.
Tuning parseTuning(const std::string& text, const std::string& file);

}  // namespace rb::game
