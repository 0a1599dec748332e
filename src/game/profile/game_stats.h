#pragma once
// The profile's most shared keys as typed properties. Every read and write goes straight to the
// store, so the properties are static: they work with or without a live instance.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rb::game {

class GameStats : public Component {
public:
    static inline Handle<GameStats> Instance;

    void awake() override;

    static int CoinCount();
    static void CoinCount(int v);
    static int GemsCount();
    static void GemsCount(int v);
    static int CurrentLevel();
    static void CurrentLevel(int v);
    static int ChallengeLevelLock();
    static void ChallengeLevelLock(int v);
    static int CurrentCar();
    static void CurrentCar(int v);
    static int ControlSelection();
    static void ControlSelection(int v);
    static int cameraCounter();
    static void cameraCounter(int v);
    static int Tutorail();
    static void Tutorail(int v);

    // Balances and counters stay within the 32-bit range the profile stores: an amount that would
    // carry one past a limit (a value edited by hand) stops at it.
    static int saturatedAdd(int balance, long long amount);
    static void addCoins(long long amount);
    static void addGems(long long amount);
    // A float amount of coins cut toward zero, as every payout is; NaN is nothing, and amounts
    // beyond any balance stop at the 32-bit limits.
    static long long wholeCoins(float coins);
    // One warning line for each balance below zero; nothing in the game makes one, so it is an
    // edited or damaged profile. The balance is left as it is.
    static void warnAboutNegativeBalances();
    // A stored car outside the catalogue's `cars` (a profile edited by hand, or kept from a build
    // with more cars) could be neither shown nor driven: car 0, owned by every profile, is chosen.
    static void chooseAKnownCar(int cars);
    // The same for a stored mission outside the catalogue's `missions`, which would leave the
    // mission list scrolled past its end and a run without its targets: the highest open mission
    // is chosen.
    static void chooseAKnownMission(int missions);
};

}  // namespace rb::game
