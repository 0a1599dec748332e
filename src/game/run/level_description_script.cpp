/*
 * Turns the run type held by Splash into the briefing's title, visible objective block and text
 * lines. start() takes an index from a choice record, finds the objective in the matching table,
 * keeps the figures in the component's fields and formats them for display. The records used by
 * the current run type must be wired before start() runs.
 */
#include "game/run/level_description_script.h"

#include <string>

#include "game/profile/catalogue.h"
#include "game/profile/splash.h"
#include "game/run/number_format.h"
#include "platform/ui/text.h"

namespace rb::game {

namespace {
// Throws MissingReference on a null record pointer instead of reading through it.
template <class T>
T& record(T* p) {
    if (!p) throw MissingReference("The variable has not been assigned.");
    return *p;
}
}  // namespace

// The title and blocks are switched before the records are read, so a missing record leaves the
// right block showing with its texts unfilled.
void LevelDescriptionScript::start() {
    switch (Splash::Instance().gametype) {
        case Splash::Gametype::Mission: {
            title_text->text = "MISSION OBJECTIVE";
            challenge_objectives->setActive(false);
            mission_objectives->setActive(true);
            // One index serves both the distance table and the objective lines, so the two lists
            // must keep the same order.
            const auto index = static_cast<std::size_t>(record(mission).CurrentMission);
            // Mission distances are stored in metres: 2500 becomes 2.5 and reads "Drive  2.5  Km".
            distance = record(gp_mission).MissionObjects.at(index).distance / 1000.f;
            cr_distance->text = "Drive  " + formatGeneral(distance) + "  Km";
            cr_disc->text = mission->MissionObjects.at(index).TargetStatement;
            break;
        }
        case Splash::Gametype::Challenge: {
            title_text->text = "CHALLENGE OBJECTIVE";
            challenge_objectives->setActive(true);
            mission_objectives->setActive(false);
            const auto& c = record(challengeSelection)
                                .ChallengeMode.at(static_cast<std::size_t>(
                                    record(currentchallange).CurrentChallenge));
            // The count is kept as a float and formatGeneral prints it without decimals, 3 as "3".
            nearmiss = static_cast<float>(c.NeartoMiss);
            distance = c.distance;  // challenge distances are already in km
            time = c.time;
            ch_distance_text->text = "Drive  " + formatGeneral(distance) + "  Km";
            ch_nearmiss_text->text = "Do  " + formatGeneral(nearmiss) + "  Near Miss";
            ch_time_text->text = "Keep Speed 80Km/h for  " + formatGeneral(time) + "  Seconds";
            break;
        }
        default:
            break;  // the briefing only opens for missions and challenges
    }
}

void LevelDescriptionScript::listReferences(ReferenceList& refs) const {
    refs("title_text", title_text)
        ("mission_objectives", mission_objectives)
        ("challenge_objectives", challenge_objectives)
        ("cr_distance", cr_distance)
        ("cr_disc", cr_disc)
        ("ch_distance_text", ch_distance_text)
        ("ch_nearmiss_text", ch_nearmiss_text)
        ("ch_time_text", ch_time_text)
        ("mission", mission)
        ("gp_mission", gp_mission)
        ("currentchallange", currentchallange)
        ("challengeSelection", challengeSelection);
}

}  // namespace rb::game
