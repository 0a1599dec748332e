/*
 * Ends the resume countdown: game time returns to normal first, then the run's manager, if
 * present, resumes driving.
 */
#include "game/run/cutscene_time.h"

#include "game/run/game_manager.h"
#include "platform/core/time.h"

namespace rb::game {

CutsceneTime::CutsceneTime() { bind("ResumeTime", &CutsceneTime::ResumeTime); }

void CutsceneTime::ResumeTime() {
    Time::setTimeScale(1.f);
    if (GameManager::instance) GameManager::instance->WaitAfterResume();
}

}  // namespace rb::game
