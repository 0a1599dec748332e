// data/catalogue.json
#include "fuzz/fuzz_support.h"
#include "game/profile/catalogue.h"

// The checks run only on a catalogue that parseCatalogue accepted; a DataError goes to fuzzOne,
// which judges its message instead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace rb::game;
    using rb::fuzz::expect;
    return rb::fuzz::fuzzOne(data, size, parseCatalogue, [](const Catalogue& c) {
        const auto& missions = c.missions.MissionObjects;
        expect(missions.size() >= kMinMissions && missions.size() <= kMaxMissions, "mission count");
        expect(c.missionSelection.MissionObjects.size() == missions.size(), "one selection record per mission");
        expect(c.endlessSelection.MissionObjects.size() == missions.size(), "the endless table mirrors the missions");
        for (const auto& m : missions) {
            // NaN already fails the comparison with zero, so the finite check is there for
            // infinity. The same holds for the time below.
            expect(m.distance > 0 && rb::fuzz::finite(m.distance), "mission distance");
            expect(m.time > 0 && rb::fuzz::finite(m.time), "mission time");
            expect(m.levelReward >= 0 && m.levelReward <= 100'000, "mission reward");
        }
        expect(c.challenges.ChallengeMode.size() == kChallengeCount, "challenge count");
        for (const auto& ch : c.challenges.ChallengeMode) {
            expect(ch.Reward >= 0 && ch.Reward <= 100'000, "challenge reward");
            // The time must agree with the flag in both directions: a timed challenge needs a
            // positive time, an untimed one exactly 0.
            expect(ch.istimeActive ? ch.time > 0 : ch.time == 0, "challenge speed time");
        }
        expect(c.chapters.size() == kChapterCount, "chapter count");
        expect(c.cars.size() == kCarCount, "car count");
        for (std::size_t i = 0; i < c.cars.size(); ++i) {
            // A car's id is its position in the table, so the third car must have id 2; a gap, a
            // swap or a duplicate fails.
            expect(c.cars[i].id == static_cast<int>(i), "car ids in order");
            expect(c.cars[i].topSpeed > 0 && c.cars[i].videosNeeded > 0 && c.cars[i].price >= 0, "car values");
        }
    });
}
