/*
 * Runs the buttons of the fail panel, which reload the gameplay scene, return to the menu or trade
 * a video for moving past the failed level. Restart and home go through a delayed call by name
 * that loads the scene. The skip takes three steps: the button requests the video, AfterReward
 * opens a confirmation panel, and that panel's button moves the mission or challenge choice and
 * loads the gameplay scene.
 */
#include "game/run/level_fail_script.h"
#include "game/profile/game_types.h"

#include <stdexcept>
#include <string>

#include "game/ads/vorpex_ad_controller.h"
#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/my_global_values.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/menus/main_menu_script.h"
#include "game/run/wired.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/store/prefs.h"

namespace rb::game {

namespace {
constexpr int kLastSkippableChallenge = 1;  // the last course has no next one to skip to

}  // namespace

// The strings given to invoke below must match the names bound here, or the delayed scene loads
// would not find their methods.
LevelFailScript::LevelFailScript() {
    bind("ReStartCallBack", &LevelFailScript::ReStartCallBack);
    bind("GotoHomeCallBack", &LevelFailScript::GotoHomeCallBack);
    bind("RewardVideoSkiplevelClick", &LevelFailScript::RewardVideoSkiplevelClick);
    bind("AfterReward", &LevelFailScript::AfterReward);
    bind("SkipRewardGotIt", &LevelFailScript::SkipRewardGotIt);
    bind("ReStartScene", &LevelFailScript::ReStartScene);
    bind("Mainmenu", &LevelFailScript::Mainmenu);
}

void LevelFailScript::start() {
    instance = this;
    // An endless run has no level to skip to.
    rewardBtn->setActive(true);
    if (Splash::Instance().gametype == Splash::Gametype::infinite) rewardBtn->setActive(false);
}

void LevelFailScript::ReStartCallBack() {
    Time::setTimeScale(1.f);
    invoke("ReStartScene", 0.0001f);
}

void LevelFailScript::GotoHomeCallBack() {
    Time::setTimeScale(1.f);
    MainMenuScript::isBackfromGameplay = true;
    rememberModeForMenu(true);
    invoke("Mainmenu", 1.5f);
}

// The request is labelled before the ad is shown. Option 2 sets the skip apart from the coin
// doubling, which uses 1.
void LevelFailScript::RewardVideoSkiplevelClick() {
    MyGlobalValues::rewardType = "SkipLevel";
    VorpexAdController::Instance->Option = 2;
    VorpexAdController::Instance->ShowRewardAd();
}

// No progress changes here; the advance waits for SkipRewardGotIt.
void LevelFailScript::AfterReward() {
    Time::setTimeScale(1.f);
    reward_panel->setActive(true);
}

void LevelFailScript::SkipRewardGotIt() {
    switch (Splash::Instance().gametype) {
        case Splash::Gametype::Mission: {
            MissionSelection& missions =
                wired(GameManager::instance->missionSelection, "missionSelection");
            // Lock, current level and selection move together. Past the last advancing mission
            // none of them moves, and the load below plays the same mission again.
            if (missions.CurrentMission <= missions.lastAdvancingMission()) {
                GameStats::ChallengeLevelLock(GameStats::ChallengeLevelLock() + 1);
                GameStats::CurrentLevel(GameStats::CurrentLevel() + 1);
                missions.CurrentMission += 1;
            }
            break;
        }
        case Splash::Gametype::Challenge: {
            // "chalng" stays: a skipped course does not count as completed.
            ChallengeSelection& courses = wired(challengeSelection, "challengeSelection");
            // Choice 0 moves to 1 and 1 to 2, while 2 stays, so a skip there replays the last
            // course.
            if (courses.CurrentChallenge <= kLastSkippableChallenge) courses.CurrentChallenge += 1;
            break;
        }
        default:
            break;
    }
    // Loaded after the switch, so the choice has already moved when the new scene starts.
    Engine::current().loadSceneAsync(kGameplayScene);
}

void LevelFailScript::ReStartScene() { Engine::current().loadSceneAsync(kGameplayScene); }

void LevelFailScript::Mainmenu() { Engine::current().loadSceneAsync(kMenuScene); }

void LevelFailScript::listReferences(ReferenceList& refs) const {
    refs("challengeSelection", challengeSelection)
        ("loading", loading)
        ("rewardBtn", rewardBtn)
        ("reward_panel", reward_panel);
}

}  // namespace rb::game
