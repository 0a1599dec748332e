#pragma once
// The boot object: one per process. It holds the way to play and the traffic direction of the
// next run, the once-per-process flags, fits texture quality to the device and seeds the profile
// on the first launch.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "game/profile/game_types.h"

namespace rb::game {

class Splash : public Component {
public:
    using Gametype = game::Gametype;
    using Mode = game::Mode;

    static inline Handle<Splash> _instance;
    // Callers do not test for absence; a missing boot object throws MissingReference.
    static Splash& Instance() { return *_instance; }

    Mode mode = Mode::OneWay;
    Gametype gametype = Gametype::Mission;
    bool firstExit = false;
    bool firstPlayButton = false;
    bool CareerPause = false;
    bool ChallengePause = false;
    bool EndlessPause = false;
    bool FreePause = false;
    bool CareerHome = false;
    bool ChallengeHome = false;
    bool EndlessHome = false;
    bool FreeHome = false;
    static inline int RandomEnv = 0;
    int carCount = 0;  // the catalogue's cars, for the stored car's check; 0: not told, no check
    int missionCount = 0;  // the catalogue's missions, for the stored mission's check; 0: no check

    void awake() override;
    void start() override;

    void CheckMemory();
    // Texture mip limit for a device with `megabytes` of memory; -1 means too little to run.
    static int mipLimitForMemory(int megabytes);
    // Runs once per profile, marked by "FirstTimeEnter".
    static void SeedFirstLaunch();
};

}  // namespace rb::game
