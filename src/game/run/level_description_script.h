#pragma once
// The briefing panel of missions and challenges: fills its texts with the run's objective when
// the panel is first shown.
#include "platform/core/references.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/text.h"

namespace rb::game {

struct MissionSelection;
struct Gameplay_Missons;
struct ChallengeSelection;
struct GamePlay_Challenges;

class LevelDescriptionScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    Handle<Text> title_text;
    Handle<GameObject> mission_objectives;
    Handle<GameObject> challenge_objectives;
    Handle<Text> cr_distance;
    Handle<Text> cr_disc;
    Handle<Text> ch_distance_text;
    Handle<Text> ch_nearmiss_text;
    Handle<Text> ch_time_text;

    // Shared catalogue records, not owned.
    MissionSelection* mission = nullptr;         // the mission choice and objective lines
    Gameplay_Missons* gp_mission = nullptr;      // the mission table
    ChallengeSelection* currentchallange = nullptr;  // the challenge choice
    GamePlay_Challenges* challengeSelection = nullptr;  // the challenge table

    float distance = 0.f;
    float time = 0.f;
    float nearmiss = 0.f;

    void start() override;
};

}  // namespace rb::game
