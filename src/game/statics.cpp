/*
 * Puts the game's process-wide state back to its starting values, group by group: instance handles
 * are emptied, and counters, flags and lists return to fixed values. Objects publish themselves
 * again as they wake, as MyPlayer::awake does, so the call belongs before a scene's objects wake.
 * Made later, it would take away handles that running code dereferences, such as
 * GameManager::instance in the tutorial hints.
 */
#include "game/statics.h"

#include "game/ads/analytics_manager.h"
#include "game/ads/remote_server_ads.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/audio/audio.h"
#include "game/audio/sounds_manager.h"
#include "game/menus/car_selection.h"
#include "game/menus/car_specification.h"
#include "game/menus/challenge_manager.h"
#include "game/menus/endless_manager.h"
#include "game/menus/gems_store_script.h"
#include "game/menus/gold_store_script.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/top_bar_script.h"
#include "game/profile/game_stats.h"
#include "game/profile/my_global_values.h"
#include "game/profile/splash.h"
#include "game/road/chunks_spawner.h"
#include "game/road/pickup_pooling.h"
#include "game/road/traffic_pooling.h"
#include "game/run/endless_mode_manager.h"
#include "game/run/game_manager.h"
#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "game/vehicle/camera_follow2.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/pickups_collision.h"
#include "game/vehicle/player_gear_system.h"
#include "game/vehicle/sideway_collision.h"

namespace rb::game {

// A new static that outlives its scene needs a line here too, or its value carries over into the
// next start.
void resetGameStatics() {
    // Profile and boot.
    GameStats::Instance.reset();
    Splash::_instance.reset();
    Splash::RandomEnv = 0;
    // The literals here repeat first values, so a changed starting value must be changed in both
    // places.
    MyGlobalValues::rewardType = "doublecoins";
    MyGlobalValues::selectedLvl = 1;
    // Sound.
    SoundsManager::instance.reset();
    KorrinPkg::Audio::Instance.reset();
    // The car and its cameras.
    MyPlayer::Instance.reset();
    PlayerGearSystem::instance.reset();
    CameraFollow2::instance.reset();
    PickUpsCollision::istexture = false;
    // Emptied so that entries gathered in an earlier scene do not carry over.
    sidewayCollision::sparks.clear();
    // Road, traffic and pickups.
    ChunksSpawner::_instance.reset();
    Kesh_TrafficPooling::instance.reset();
    // The last draws go back to zero, so a fresh start does not depend on what an earlier run
    // drew.
    Kesh_TrafficPooling::lastRandomNumber = 0;
    PickUpPooling::lastRandomNumber = 0;
    // The run and its screens.
    GameManager::instance.reset();
    // This one starts at 100, not at zero like the other numbers around it.
    GameManager::sideWayscore = 100;
    GameRewardStats::instance.reset();
    LevelFailScript::instance.reset();
    EndlessModeManager::instance.reset();
    // Menus and ads.
    MainMenuScript::instance.reset();
    MainMenuScript::isBackfromGameplay = false;
    CarSelection::Instance.reset();
    CarSpecification::car_count = 0;
    CarSpecification::FreeReward.removeAll();
    ChallengeManager::instance.reset();
    EndlessManager::instance.reset();
    GoldStoreScript::Instance.reset();
    GemsStoreScript::Instance.reset();
    TopBarScript::instance.reset();
    VorpexAdController::Instance.reset();
    RemoteServerAds::instance.reset();
    KorrinPkg::AnalyticsManager::Instance.reset();
}

}  // namespace rb::game
