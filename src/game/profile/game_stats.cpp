/*
 * Gives typed access to the player's profile, whose values live in the current Prefs store, not in
 * the component. Each property reads or writes its key directly, except that the control scheme is
 * read through a cache. Coin and gem additions read the balance, add with saturation and write it
 * back. The remaining checks warn about odd stored values: a car or mission out of range is
 * replaced, a negative balance stays.
 */
#include "game/profile/game_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/log.h"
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
RB_PROFILE_INT(cameraCounter, "cameraCounter")
RB_PROFILE_INT(Tutorail, "tutorail")

#undef RB_PROFILE_INT

// The player and the bot read the scheme every step; the profile is asked again only after a write.
int GameStats::ControlSelection() {
    static const Prefs* store = nullptr;
    static std::uint64_t revision = 0;
    static int scheme = 0;
    const Prefs& prefs = Prefs::current();
    // The address is compared as well as the revision, because a different store could happen to
    // be at the same revision number.
    if (&prefs != store || prefs.revision() != revision) {
        store = &prefs;
        revision = prefs.revision();
        scheme = prefs.getInt("ControlSelection", 0);
    }
    return scheme;
}
void GameStats::ControlSelection(int v) { Prefs::current().setInt("ControlSelection", v); }

// The sum is formed in long long and then clamped, so 2147483600 plus 100 gives 2147483647 rather
// than wrapping. A negative amount subtracts and may take the balance below zero.
int GameStats::saturatedAdd(int balance, long long amount) {
    constexpr long long lo = std::numeric_limits<int>::min();
    constexpr long long hi = std::numeric_limits<int>::max();
    // Clamping the amount first keeps the sum itself from overflowing.
    amount = std::max(lo - hi, std::min(amount, hi - lo));
    return static_cast<int>(std::max(lo, std::min(hi, balance + amount)));
}

void GameStats::addCoins(long long amount) { CoinCount(saturatedAdd(CoinCount(), amount)); }
void GameStats::addGems(long long amount) { GemsCount(saturatedAdd(GemsCount(), amount)); }

long long GameStats::wholeCoins(float coins) {
    constexpr float lo = static_cast<float>(std::numeric_limits<int>::min());
    constexpr float hi = static_cast<float>(std::numeric_limits<int>::max());
    // Without this check NaN would fail the comparison inside std::min and come out as the upper
    // limit, a full balance.
    if (std::isnan(coins)) return 0;
    // The float limits lie a hair beyond the int ones; saturatedAdd takes care of the rest.
    return static_cast<long long>(std::trunc(std::max(lo, std::min(hi, coins))));
}

void GameStats::warnAboutNegativeBalances() {
    for (auto [name, balance] : {std::pair{"coin", CoinCount()}, std::pair{"gem", GemsCount()}}) {
        if (balance < 0)
            Log::warning(std::string("Profile: the stored ") + name + " balance is negative (" + std::to_string(balance) +
                         "); it is kept as it is");
    }
}

void GameStats::chooseAKnownCar(int cars) {
    const int car = CurrentCar();
    if (car >= 0 && car < cars) return;
    Log::warning("Profile: the stored car " + std::to_string(car) + " is not one of the cars 0 to " +
                 std::to_string(cars - 1) + "; car 0 is chosen");
    CurrentCar(0);
}

void GameStats::chooseAKnownMission(int missions) {
    const int mission = CurrentLevel();
    if (mission >= 0 && mission < missions) return;
    // Falls back to the stored lock index, limited to the table: with 22 missions, a stored
    // mission 30 and a lock of 25 give mission 21. Needs at least one mission, since std::clamp
    // requires its upper bound not to be below 0.
    const int open = std::clamp(ChallengeLevelLock(), 0, missions - 1);
    Log::warning("Profile: the stored mission " + std::to_string(mission) + " is not one of the missions 0 to " +
                 std::to_string(missions - 1) + "; mission " + std::to_string(open) + " is chosen");
    CurrentLevel(open);
}

}  // namespace rb::game
