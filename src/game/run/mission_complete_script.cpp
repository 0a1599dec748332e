/*
 * Turns a completed run into progress and then leaves the panel for the next run, a replay or the
 * menu. Next and home first pass through NextLevelUnlock, which moves the mission or challenge
 * choice at most once per panel, and replay skips that step. Each button then schedules a delayed
 * call by name, and that call loads the scene.
 */
#include "game/run/mission_complete_script.h"
#include "game/profile/game_types.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/menus/main_menu_script.h"
#include "game/run/wired.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/prefs.h"

namespace rb::game {

namespace {
constexpr int kLastChallenge = 2;

}  // namespace

MissionCompleteScript::MissionCompleteScript() {
    bind("NextBtnClick", &MissionCompleteScript::NextBtnClick);
    bind("ReStartCallBack", &MissionCompleteScript::ReStartCallBack);
    bind("GotoHomeCallBack", &MissionCompleteScript::GotoHomeCallBack);
    bind("ReStartScene", &MissionCompleteScript::ReStartScene);
    bind("Mainmenu", &MissionCompleteScript::Mainmenu);
}

void MissionCompleteScript::NextLevelUnlock() {
    // One finished run opens one level, however many presses reach the panel before it goes.
    if (unlocked_) return;
    // Set before the work starts, so an attempt that returns early or throws is used up too and a
    // later press does not repeat half of it.
    unlocked_ = true;
    try {
        if (!GameManager::instance) return;
        switch (Splash::Instance().gametype) {
            case Splash::Gametype::Mission: {
                MissionSelection& missions =
                    wired(GameManager::instance->missionSelection, "missionSelection");
                const int m = missions.CurrentMission;
                // With the lock at 4 and a later mission to advance to, finishing mission 4 moves
                // both lock and selection to 5, while finishing mission 2 leaves both alone.
                const int unlocked = GameStats::ChallengeLevelLock();
                // Only finishing the frontier mission opens a new one; replays change nothing.
                if (m >= unlocked && m <= missions.lastAdvancingMission()) {
                    GameStats::ChallengeLevelLock(unlocked + 1);
                    GameStats::CurrentLevel(GameStats::CurrentLevel() + 1);
                    missions.CurrentMission = m + 1;
                }
                break;
            }
            case Splash::Gametype::Challenge: {
                ChallengeSelection& courses = wired(challengeSelection, "challengeSelection");
                const int c = courses.CurrentChallenge;
                // Written even when lower than before: the last course finished is what counts.
                Prefs::current().setInt("chalng", c + 1);
                // Finishing course 2 stores 3 in "chalng", but the choice is held at 2, so it
                // never points past the last course.
                courses.CurrentChallenge = std::min(c + 1, kLastChallenge);
                break;
            }
            default:
                break;
        }
    } catch (const std::exception& e) {
        // The error ends here, so the calling button still goes on to schedule its scene load.
        Log::error(e.what());
    }
}

void MissionCompleteScript::NextBtnClick() {
    Time::setTimeScale(1.f);
    NextLevelUnlock();
    invoke("ReStartScene", 1.5f);
}

// Leaves the progress alone, so this press by itself keeps the current choice and plays it again.
void MissionCompleteScript::ReStartCallBack() {
    Time::setTimeScale(1.f);
    invoke("ReStartScene", 0.3f);
}

void MissionCompleteScript::GotoHomeCallBack() {
    Time::setTimeScale(1.f);
    // Going home counts the finished run just as Next does, so the player loses no progress by
    // leaving.
    NextLevelUnlock();
    MainMenuScript::isBackfromGameplay = true;
    rememberModeForMenu(false);
    invoke("Mainmenu", 0.5f);
}

void MissionCompleteScript::ReStartScene() { Engine::current().loadSceneAsync(kGameplayScene); }

void MissionCompleteScript::Mainmenu() { Engine::current().loadSceneAsync(kMenuScene); }

void MissionCompleteScript::listReferences(ReferenceList& refs) const {
    refs("challengeSelection", challengeSelection);
}

}  // namespace rb::game
