// data/tuning.json
#include "fuzz/fuzz_support.h"
#include "game/profile/tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rb::game;
    using rb::fuzz::expect;
    return rb::fuzz::fuzzOne(data, size, parseTuning, [](const Tuning& t) {
        // The size is compared first, so gears[0] is not read from an empty table.
        expect(t.gears.size() == kGearCount && t.gears[0].speed == 0, "gear table");
        // Strictly rising from the 0 of the first gear, so two gears with equal speeds fail.
        for (std::size_t i = 1; i < t.gears.size(); ++i) expect(t.gears[i].speed > t.gears[i - 1].speed, "rising gears");
        expect(t.pools.lanes.size() == kLaneCount, "lane count");
        for (std::size_t i = 0; i < t.pools.lanes.size(); ++i) {
            expect(rb::fuzz::finite(t.pools.lanes[i]), "finite lanes");
            if (i > 0) expect(t.pools.lanes[i] > t.pools.lanes[i - 1], "lanes left to right");
            // A lane outside the car's boundaries could not be driven in.
            expect(t.pools.lanes[i] >= t.car.minBoundary && t.pools.lanes[i] <= t.car.maxBoundary, "lanes within reach");
        }
        int cars = 0, pickups = 0;
        for (const auto& tt : t.pools.traffic) cars += tt.count;
        // A pickup entry is a number of groups times the pickups in each: 4 groups of 5 take 20 of
        // the limit. Traffic entries above are plain counts.
        for (const auto& g : t.pools.pickups) pickups += g.count * g.pickups;
        expect(!t.pools.traffic.empty() && cars <= kMaxTrafficCars, "traffic pool size");
        expect(!t.pools.pickups.empty() && pickups <= kMaxPickups, "pickup pool size");
        // The number switched on is fixed, while more chunks may be created than are on at once.
        expect(t.road.chunksSwitchedOn == kRoadChunksOn && t.road.chunksCreated >= kRoadChunksOn, "road chunks");
        expect(t.road.chunkLength > 0 && rb::fuzz::finite(t.road.chunkLength), "chunk length");
        expect(t.car.maxSpeed > t.car.minSpeed && rb::fuzz::finite(t.car.maxSpeed), "car speeds");
        expect(t.run.hearts >= 1 && t.run.hearts <= 10, "hearts");
    });
}
