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
};

}  // namespace rb::game
