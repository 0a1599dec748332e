#pragma once
// The level catalogue: the shared records that carry the player's choices from the menus into a
// run, plus the chapter looks and the car list. Contents come from data/catalogue.json; the
// records keep run-time changes for the life of the process and nothing of them is saved.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace rb::game {

struct MissionSelection {
    struct MissionObject {
        int Reward = 0;
        std::string TargetStatement;  // the objective line of the mission briefing
        std::string MissionName;
        int MissionNumber = 0;  // 1 for the first mission
    };
    int CurrentMission = 0;
    std::vector<MissionObject> MissionObjects;
    // Finishing or skipping a mission up to this one opens the next; the table's last mission has
    // no next one and is played again (20 for the 22 missions the game was laid out for).
    int lastAdvancingMission() const { return static_cast<int>(MissionObjects.size()) - 2; }
};

struct Gameplay_Missons {
    struct GAMEPLAY_MISSION {
        int levelReward = 0;
        std::string TargetStatement;
        std::string MissionName;
        float distance = 0;  // metres along the road to the finish line
        float time = 0;      // seconds; above 0 even when the clock does not run
        float HitAward = 0;  // nothing reads it; left at 0
        bool istimeActive = false;
    };
    int environmentNumber = 0;  // the endless selection's chosen environment
    int modeNumber = 0;         // the endless selection's sub-mode, 0 to 2
    std::vector<GAMEPLAY_MISSION> MissionObjects;
};

struct ChapterSelection {
    int CurrentChapter = 0;  // 0 highway, 1 forest, 2 desert, 3 snow
};

struct ChallengeSelection {
    struct ChallengeObject {
        std::string TargetStatement;
    };
    int CurrentChallenge = 0;
    std::vector<ChallengeObject> MissionObjects;
};

struct GamePlay_Challenges {
    struct GamePlay_Challenge {
        int gemsReward = 0;
        int Reward = 0;
        std::string TargetStatement;
        int NeartoMiss = 0;
        float distance = 0;  // kilometres
        float time = 0;      // seconds above 80 km/h; 0 when the course has no such target
        float carHitt = 0;   // nothing reads it; left at 0
        bool istimeActive = false;
    };
    int environmentNumber = 0;
    int modeNumber = 0;
    std::vector<GamePlay_Challenge> ChallengeMode;
};

// How a chapter looks; colours are linear RGB from 0 to 1.
struct ChapterRecord {
    std::string id;    // "highway", "forest", "desert", "snow": the chapter index follows this order
    std::string name;  // shown in the menus
    glm::vec3 sky{0.0f};
    glm::vec3 fog{0.0f};
    glm::vec3 road{0.0f};
    glm::vec3 ground{0.0f};
};

enum class Currency { Coins, Gems };

struct CarRecord {
    int id = 0;  // index in every car array and in the profile's CurrentCar
    std::string name;
    int price = 0;
    Currency currency = Currency::Coins;
    int videosNeeded = 1;  // rewarded videos that unlock the car
    float speed = 0;       // the four stat bars, 0 to 1; display only
    float handling = 0;
    float braking = 0;
    float acceleration = 0;
    int topSpeed = 0;  // the run's maxSpeed, km/h
};

struct Catalogue {
    MissionSelection missionSelection;
    Gameplay_Missons missions;          // the mission table of mission runs
    Gameplay_Missons endlessSelection;  // the second instance the endless screens use
    ChapterSelection chapterSelection;
    ChallengeSelection challengeSelection;
    GamePlay_Challenges challenges;
    std::vector<ChapterRecord> chapters;
    std::vector<CarRecord> cars;
};

inline constexpr int kMinMissions = 22;  // the result screens advance up to mission index 21
inline constexpr int kMaxMissions = 200;  // one button each in the mission list
inline constexpr int kChallengeCount = 3;
inline constexpr int kChapterCount = 4;
inline constexpr int kCarCount = 5;  // the garage browsers stop at index 4

// Reads and validates data/catalogue.json; throws rb::DataError naming the first fault, and
// nothing else.
Catalogue loadCatalogue(const std::string& path);
// The same for the file's text; `file` names it in the faults.
Catalogue parseCatalogue(const std::string& text, const std::string& file);

}  // namespace rb::game
