#include "game/profile/splash.h"

#include "game/profile/game_stats.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_settings.h"
#include "platform/services/device.h"
#include "platform/store/prefs.h"

namespace rb::game {

void Splash::awake() {
    if (_instance && _instance.get() != this) {
        rb::destroy(gameObject());
        return;
    }
    _instance = this;
    rb::dontDestroyOnLoad(gameObject());
}

void Splash::start() {
    // A copy waiting for its deferred destroy must not seed or quit.
    if (_instance.get() != this) return;
    CheckMemory();
    SeedFirstLaunch();
    GameStats::warnAboutNegativeBalances();
    if (carCount > 0) GameStats::chooseAKnownCar(carCount);
    if (missionCount > 0) GameStats::chooseAKnownMission(missionCount);
}

int Splash::mipLimitForMemory(int mb) {
    // Exactly 500 MB still runs, and exactly 1024 MB counts as a small device: both take the
    // lowest quality rather than a band they might not cope with.
    if (mb < 500) return -1;
    if (mb <= 1024) return 3;
    if (mb <= 2048) return 2;
    if (mb <= 4096) return 1;
    return 0;
}

void Splash::CheckMemory() {
    const int mb = Device::current().systemMemoryMB();
    const int limit = mipLimitForMemory(mb);
    if (limit < 0) {
        Log::warning("System memory " + std::to_string(mb) + " MB is below 500 MB; quitting");
        Device::current().quit();
        return;
    }
    RenderSettings::setGlobalTextureMipmapLimit(limit);
}

void Splash::SeedFirstLaunch() {
    Prefs& p = Prefs::current();
    if (p.getInt("FirstTimeEnter", 0) != 0) return;
    GameStats::CoinCount(5000);
    p.setInt("FirstTimeEnter", 1);
    p.setFloat("gameplayeffect_value", 0.5f);
    p.setFloat("bgmusic_value", 0.5f);
    p.setFloat("click_value", 0.5f);
    p.setInt("Start_coins", 1);
}

}  // namespace rb::game
