#include "game/profile/game_stats.h"

#include "platform/store/prefs.h"

namespace rb::game {

void GameStats::awake() {
    // An instance of an unloaded scene is as good as any: the properties hold no state.
    if (!Instance) Instance = this;
}

#define RB_PROFILE_INT(Property, Key)                                      \
    int GameStats::Property() { return Prefs::current().getInt(Key, 0); } \
    void GameStats::Property(int v) { Prefs::current().setInt(Key, v); }

RB_PROFILE_INT(CoinCount, "CoinCount")
RB_PROFILE_INT(GemsCount, "GemsCount")
RB_PROFILE_INT(CurrentLevel, "currentLevel")
RB_PROFILE_INT(ChallengeLevelLock, "ChallengeLevelLock")
RB_PROFILE_INT(CurrentCar, "CurrentCar")
RB_PROFILE_INT(ControlSelection, "ControlSelection")
RB_PROFILE_INT(cameraCounter, "cameraCounter")
RB_PROFILE_INT(Tutorail, "tutorail")

#undef RB_PROFILE_INT

}  // namespace rb::game
