#include "game/run/game_reward_stats.h"

#include <algorithm>
#include <string>

#include "game/ads/vorpex_ad_controller.h"
#include "game/audio/sounds_manager.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/run/number_format.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"

namespace rb::game {

namespace {
constexpr float kCountUpSeconds = 2.f;
}  // namespace

GameRewardStats::GameRewardStats() {
    bind("AnimationText", &GameRewardStats::AnimationText);
    bind("DoubleRewardBtnClick", &GameRewardStats::DoubleRewardBtnClick);
    bind("Double_Reward_fun", &GameRewardStats::Double_Reward_fun);
}

// The complete panel and the fail panel both carry this component, so every finished run is
// paid, failed ones included (an endless run only ever ends on the fail panel). The fail panel's
// copy is wired without DoubleRewardBtn and reward_panel: it pays the same breakdown, level
// reward included, but never offers the doubling.
void GameRewardStats::start() {
    instance = this;
    if (!GameManager::instance) return;
    const GameManager& gm = *GameManager::instance;

    distanceReward = gm.distance * 100.f;
    Distance->text = formatF0(distanceReward);

    nearmissReward = static_cast<float>(gm.NearToMiss) * 40.f;
    NearMiss->text = formatF0(nearmissReward);

    // Every run type but missions copies the chosen challenge course's reward at run start.
    levelAward = static_cast<float>(Splash::Instance().gametype == Splash::Gametype::Mission
                                        ? gm.levelReward
                                        : gm.challengeReward);
    lvlReward->text = formatF0(levelAward);

    carHitReward = static_cast<float>(gm.hitAward) * 20.f;
    hitreward->text = formatF0(carHitReward);

    timereward = static_cast<float>(Random::range(60, 100));
    Timer->text = formatF0(timereward);

    totalcoin = distanceReward;
    totalcoin += nearmissReward;
    totalcoin += levelAward;
    totalcoin += carHitReward;
    totalcoin += timereward;
    totalCoins->text = formatF0(totalcoin);

    // Coins are whole: a payout is cut toward zero, never rounded up.
    GameStats::addCoins(GameStats::wholeCoins(totalcoin));
}

void GameRewardStats::AnimationText() {
    TweenManager& tweens = Engine::current().tweens();
    auto countUp = [&tweens](Handle<Text> text, float to, std::function<void()> tick) {
        tweens
            .value(0.f, to, kCountUpSeconds,
                   [text, tick](float v) {
                       if (!text) return;
                       text->text = formatF0(v);
                       if (tick) tick();
                   })
            .realTime()
            .target(text->gameObject().id());
    };
    countUp(lvlReward, levelAward, {});
    countUp(Distance, distanceReward, {});
    countUp(NearMiss, nearmissReward, {});
    countUp(hitreward, carHitReward, {});
    countUp(Timer, timereward, {});
    // The total ticks as it counts. A tick starts every frame and rings for several, so each is
    // only as loud as its share of the clip: together they sound like one tick, where at full
    // volume a pile of whole ones clipped.
    countUp(totalCoins, totalcoin, [] {
        Handle<SoundsManager> sounds = SoundsManager::instance;
        if (!sounds || !sounds->audioSource) return;
        const float length = sounds->BtnSound ? sounds->BtnSound->length() : 0.f;
        const float share = length > 0.f ? std::min(1.f, Time::unscaledDeltaTime() / length) : 1.f;
        sounds->audioSource->playOneShot(sounds->BtnSound, share);
    });
}

void GameRewardStats::DoubleRewardBtnClick() {
    VorpexAdController::Instance->Option = 1;
    VorpexAdController::Instance->ShowRewardAd();
}

void GameRewardStats::Double_Reward_fun() {
    // The fail panel's copy has no double button: it never offers the doubling, so it grants none.
    if (!DoubleRewardBtn) return;
    // The button stays up until the grant hides it, so a second video can be started in the
    // moment between the first one's end and its grant; that one pays nothing more.
    if (doubled_) return;
    doubled_ = true;
    doublereward = totalcoin * 2.f;
    totalCoins->text = formatF0(doublereward);
    // Each half is cut on its own: 123.7 pays 123 at once and 124 more now.
    GameStats::addCoins(-GameStats::wholeCoins(totalcoin));
    GameStats::addCoins(GameStats::wholeCoins(doublereward));
    Log::info("Show Rewarded Video Ad...");
    DoubleRewardBtn->setActive(false);
}

void GameRewardStats::listReferences(ReferenceList& refs) const {
    refs("lvlReward", lvlReward)
        ("Distance", Distance)
        ("NearMiss", NearMiss)
        ("hitreward", hitreward)
        ("Timer", Timer)
        ("totalCoins", totalCoins);
}

}  // namespace rb::game
