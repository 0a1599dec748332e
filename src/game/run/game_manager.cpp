#include "game/run/game_manager.h"
#include "game/profile/game_types.h"

#include <exception>
#include <string>

#include <glm/geometric.hpp>

#include "game/ads/vorpex_ad_controller.h"
#include "game/audio/sounds_manager.h"
#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/road/pickup_pooling.h"
#include "game/road/traffic_pooling.h"
#include "game/run/number_format.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/pickups_collision.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/link.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rb::game {

namespace {

using Gametype = Splash::Gametype;

Gametype gameType() { return Splash::Instance().gametype; }

// A catalogue record the scene forgot reads like any other missing reference.
template <class T>
T& record(T* p) {
    // Turns a null record into an exception. The callers are all in runStart, so start catches it
    // and setup stops at that record.
    if (!p) throw MissingReference("The variable has not been assigned.");
    return *p;
}

void show(const Handle<GameObject>& obj, bool on) { obj->setActive(on); }

Handle<Camera> cameraOf(const Handle<GameObject>& obj) { return obj->getComponent<Camera>(); }

// The car model is out of view from the cockpit, but its collider is what the traffic hits:
// switching the model off made the car pass through every car in that view. Only what draws it
// goes.
void showCarModel(const Handle<GameObject>& model, bool on) {
    if (on) show(model, true);
    for (MeshRenderer* r : model->getComponentsInChildren<MeshRenderer>(true)) r->setEnabled(on);
}

const glm::vec4 kSelectedTint{1.f, 0.92156863f, 0.015686275f, 1.f};
const glm::vec4 kWhite{1.f};

void markChooser(const Handle<Button>& chooser, bool selected) {
    chooser->transform().setLocalScale(glm::vec3(selected ? 1.2f : 1.f));
    Graphic* image = chooser->graphic();
    if (!image) throw MissingReference("There is no Image attached to \"" + chooser->name() + "\".");
    image->color = selected ? kSelectedTint : kWhite;
}

// The boot object keeps one first-pause and one first-return flag per game type for the launch.
bool& firstPauseFlag(Splash& boot, Gametype type) {
    // The result is a reference, so the pause button tests the flag and sets it through the same
    // variable.
    switch (type) {
        case Gametype::Mission: return boot.CareerPause;
        case Gametype::Challenge: return boot.ChallengePause;
        case Gametype::infinite: return boot.EndlessPause;
        case Gametype::freeMode: break;
    }
    // Reached for free mode and for a value outside the enumeration, so a flag is returned in
    // every case.
    return boot.FreePause;
}

// Same pattern for the Home button. These flags are separate from the pause flags, so a first
// pause does not use up the first return.
bool& firstReturnFlag(Splash& boot, Gametype type) {
    switch (type) {
        case Gametype::Mission: return boot.CareerHome;
        case Gametype::Challenge: return boot.ChallengeHome;
        case Gametype::infinite: return boot.EndlessHome;
        case Gametype::freeMode: break;
    }
    return boot.FreeHome;
}

}  // namespace

// invoke, invokeRepeating and startRoutine find these methods by text. A renamed method needs the
// same change here and at the call that names it.
GameManager::GameManager() {
    bind("LateDisplay", &GameManager::LateDisplay);
    bind("getValue", &GameManager::getValue);
    bind("WaitForEnd", &GameManager::WaitForEnd);
    bind("DisableText", &GameManager::DisableText);
    bind("BoosterSound", &GameManager::BoosterSound);
    bind("BoosterFinishFunc", &GameManager::BoosterFinishFunc);
    bind("ResetImage", &GameManager::ResetImage);
    bind("ReStartScene", &GameManager::ReStartScene);
    bind("GoToMainMenu", &GameManager::GoToMainMenu);
    bindRoutine("FirstPauseButtonAd", &GameManager::FirstPauseButtonAd);
}

void GameManager::awake() {
    // A profile without a stored volume plays at 0.195.
    AudioListener::setVolume(Prefs::current().getFloat("Music", 0.195f));
    const Gametype type = gameType();
    if (type == Gametype::Mission || type == Gametype::Challenge) {
        // Mission and challenge runs alternate their traffic, oncoming first.
        Splash::RandomEnv = Splash::RandomEnv + 1;
        // An odd count gives two-way traffic: a counter at 0 becomes 1 and the run is two-way, the
        // next becomes 2 and is one-way. Endless and free runs skip this and keep the mode already
        // on the boot object.
        Splash::Instance().mode = (Splash::RandomEnv % 2 != 0) ? Splash::Mode::TwoWay
                                                                 : Splash::Mode::OneWay;
    }
    instance = this;
}

void GameManager::onEnable() {
    // The frame step does nothing until this is set. isGamePlayStart stays false until the run
    // goes live through getValue or the closing briefing.
    isGameStart = true;
    isGamePlayStart = false;
}

void GameManager::start() {
    // A missing reference or a bad index ends the setup at that point and is logged. The steps
    // already done stay in force, so the order inside runStart decides what still works after a
    // failure.
    try {
        runStart();
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

void GameManager::runStart() {
    isGamePause = false;
    // Scheduled ahead of the catalogue lookups, so the speed and score texts keep refreshing even
    // if one of those throws.
    invokeRepeating("LateDisplay", 0.4f, 0.4f);

    SoundMg->EngineSoundFunc();
    show(ResumeCounter, false);
    // Has to come before the game type branch. The briefing opened there stops the clock at 0, and
    // a reset after it would let the run go on behind the panel.
    Time::setTimeScale(1.f);

    const int car = GameStats::CurrentCar();
    for (auto& c : Cars) show(c, false);
    // Cars and CarSpeed are parallel lists. Both need an entry at the stored car index, otherwise
    // at() throws and the rest of the setup is skipped.
    show(Cars.at(static_cast<std::size_t>(car)), true);
    MyPlayer::Instance->maxSpeed = static_cast<float>(CarSpeed.at(static_cast<std::size_t>(car)));

    const Gametype type = gameType();
    switch (type) {
        case Gametype::Mission: {
            // Chapters repeat every four levels: level 3 gives chapter 3, level 4 gives 0 and
            // level 6 gives 2.
            record(chapterSelection).CurrentChapter = GameStats::CurrentLevel() % 4;
            const auto& m = record(currentLevel).MissionObjects.at(
                static_cast<std::size_t>(record(missionSelection).CurrentMission));
            LevelDistance = m.distance;
            LevelTime = m.time;
            isLevelTimeActive = m.istimeActive;
            levelReward = m.levelReward;
            ProgressSlider->gameObject().setActive(true);
            GameStats::Tutorail(1);
            ShowLevelDescription();
            // Also hides the timer for a mission without a running clock, a case
            // ShowLevelDescription leaves alone.
            show(timerImage, isLevelTimeActive);
            break;
        }
        case Gametype::Challenge: {
            for (auto& o : challengesObjs) show(o, true);
            record(chapterSelection).CurrentChapter = Random::range(0, 4);
            const auto& c = record(currentchallenge).ChallengeMode.at(
                static_cast<std::size_t>(record(challengeSelection).CurrentChallenge));
            ChallengeDistance = c.distance;
            RequireChallengeTime = c.time;
            isChallengeTimeActive = c.istimeActive;
            RequirenearMiss = c.NeartoMiss;
            // The targets are written once here; the running values beside them have their own
            // texts, which change during the run.
            Totalchallengetimertxt->text = "/ " + formatGeneral(RequireChallengeTime) + " S";
            Totalchallengedistance->text = "/ " + formatF0(ChallengeDistance);
            TotalchallengeNeartomisstxt->text = "/ " + std::to_string(RequirenearMiss);
            GameStats::Tutorail(1);
            ShowLevelDescription();
            break;
        }
        case Gametype::infinite:
        case Gametype::freeMode:
            // These two types have no briefing to close, so going live is scheduled directly.
            invoke("getValue", 0.05f);
            break;
    }

    // Read for every game type, not just challenges. CurrentChallenge must therefore be a valid
    // index even in an endless run, or the camera, control and health bar steps below are skipped.
    challengeReward = record(currentchallenge)
                          .ChallengeMode.at(static_cast<std::size_t>(
                              record(challengeSelection).CurrentChallenge))
                          .Reward;

    // Off and on again so that the chase camera comes up fresh for the car.
    Handle<GameObject> chase = PlayerCameras.at(0);
    show(chase, false);
    show(chase, true);
    // A first value only: StartCamera points cam at the stored view once getValue runs.
    MyPlayer::Instance->cam = cameraOf(chase);

    showControls(GameStats::ControlSelection());

    show(PlayerHealthBar, type == Gametype::infinite || type == Gametype::Challenge);
}

void GameManager::getValue() {
    // Taken before the run goes live because HitBlink switches this object off and on.
    carbody = MyPlayer::Instance->playerBody;
    StartCamera();
    isGamePlayStart = true;
}

void GameManager::StartCamera() {
    const int c = GameStats::cameraCounter();
    // cameraCounter names the view the next press will show, not the current one. A stored 0 gives
    // 1, 1 gives 2, and 2 wraps to 0.
    cameraCounter = (c == 2) ? 0 : c + 1;
    try {
        switch (c) {
            case 0: showChaseCamera(); break;
            case 1: showZoomCamera(); break;
            case 2: showDashboardCamera(); break;
            default: break;
        }
    } catch (const std::exception& e) {
        // Caught here so that getValue still sets isGamePlayStart when a camera reference is
        // missing. The counter has already moved on, so the next press tries the following view.
        Log::error(std::string(e.what()) + "Failed");
    }
}

void GameManager::showChaseCamera() {
    if (MyPlayer::Instance) {
        MyPlayer::Instance->cam = cameraOf(PlayerCameras.at(0));
        showCarModel(MyPlayer::Instance->BodyCar, true);
    }
    show(PlayerCameras.at(0), true);
    show(LastCarCam, false);
    show(DashBoardCam, false);
    show(DashBoard, false);
    show(dashboardsound, false);
}

void GameManager::showZoomCamera() {
    if (MyPlayer::Instance) showCarModel(MyPlayer::Instance->BodyCar, true);
    show(PlayerCameras.at(0), false);
    show(DashBoard, false);
    show(dashboardsound, false);
    show(DashBoardCam, false);
    show(zoomCamera, true);
    MyPlayer::Instance->cam = cameraOf(zoomCamera);
    poolTraffic->reference = zoomCamera;
    poolPickUps->reference = zoomCamera;
}

void GameManager::showDashboardCamera() {
    show(PlayerCameras.at(0), false);
    show(zoomCamera, false);
    show(LastCarCam, false);
    showCarModel(MyPlayer::Instance->BodyCar, false);
    show(DashBoardCam, true);
    show(DashBoard, true);
    show(dashboardsound, true);
    MyPlayer::Instance->cam = cameraOf(DashBoardCam);
    poolTraffic->reference = DashBoardCam;
    poolPickUps->reference = DashBoardCam;
    Transform& cockpit = DashBoard->transform();
    cockpit.setParent(&MyPlayer::Instance->playerBody->transform());
    cockpit.setLocalPosition({0.f, -1.25f, 0.f});
}

void GameManager::ChangeCamera() {
    const int k = cameraCounter;
    if (k == 1) {
        showZoomCamera();
        GameStats::cameraCounter(1);
        cameraCounter = 2;
    } else if (k == 0) {
        showChaseCamera();
        // Back from the zoom or dashboard camera, which no longer move: the pools must measure
        // from the camera that follows the car, or no traffic or pickups come after this point.
        poolTraffic->reference = PlayerCameras.at(0);
        poolPickUps->reference = PlayerCameras.at(0);
        GameStats::cameraCounter(0);
        cameraCounter = 1;
    } else if (k >= 2) {
        showDashboardCamera();
        GameStats::cameraCounter(k);
        cameraCounter = 0;
    }
}

void GameManager::ControlSet(int i) {
    GameStats::ControlSelection(i);
    showControls(GameStats::ControlSelection());
}

void GameManager::showControls(int scheme) {
    // An unknown scheme leaves the panels and chooser buttons as they are, rather than switching
    // all of them off.
    if (scheme < 0 || scheme > 2) return;
    show(autoRaceControl, scheme == 0);
    show(ManualControl, scheme == 1);
    show(tiltContrlBtn, scheme == 2);
    markChooser(autoRace_btn, scheme == 0);
    markChooser(Manual_btn, scheme == 1);
    markChooser(tilt_Btn, scheme == 2);
}

void GameManager::MuteEngineSound() { EngineSource->setMute(true); }

void GameManager::update() {
    if (isGameOver || !isGameStart || isGameComplete) return;
    const float dt = Time::deltaTime();

    if (MyPlayer::Instance && MyPlayer::Instance->speed >= minimumSpeedForGainScore)
        score += MyPlayer::Instance->speed * dt * 0.05f;

    const glm::vec3 p = Player->transform().position();
    distance += glm::length(p - previousPosition) / 1000.f;
    previousPosition = p;

    const Gametype type = gameType();
    if (type == Gametype::Mission) {
        playerPosition = p.z / LevelDistance;
        // A car past the finish line has won: the clock stops there, and running out under the
        // finish banner must not fail (and pay) the run a second time.
        const bool finished = isMsgCallOff;
        if (isLevelTimeActive && LevelTime > 0.f && !isGamePause && !finished) {
            LevelTime -= dt;
            LevelTimerTxt->text = formatF0(LevelTime);
        }
        ProgressSlider->setValue(playerPosition);
        // Also tested when the clock stands still: such a mission relies on a positive time.
        if (LevelTime <= 0.f && !isGameComplete && !finished) {
            ConfirmFailed();
            isGameComplete = true;
        }
    } else if (type == Gametype::Challenge) {
        testChallengeTargets();
        if (isChallengeTimeActive && challengeTime < RequireChallengeTime &&
            MyPlayer::Instance->speed > 80.f && !isGamePause) {
            challengeTime += dt;
            // Cut, not rounded, like the distance below: "20/ 20 S" must mean the target is met.
            challengetimertxt->text = formatReached(challengeTime);
        }
    }

    boosterStep();
}

void GameManager::testChallengeTargets() {
    // The banner stays up for 2 s before the frame step stops; finish the course only once.
    if (isMsgCallOff) return;
    // All three targets must be met together, in whatever order they are reached; a target of 0 is
    // met from the start. This class does not advance challengeTime while the challenge clock is
    // inactive, so such a record needs a time of 0.
    if (distance >= ChallengeDistance && challengeTime >= RequireChallengeTime &&
        NearToMiss >= RequirenearMiss) {
        LevelCompleteCallBack();
        isGamePlayStart = false;
    }
}

float GameManager::boosterGauge() const {
    // Only an edited profile holds a scheme without a gauge of its own; the three show one fill.
    const auto scheme = static_cast<std::size_t>(GameStats::ControlSelection());
    return boosterfillimage.at(scheme < boosterfillimage.size() ? scheme : 0)->fillAmount();
}

void GameManager::setBoosterFill(float fill) {
    for (auto& image : boosterfillimage) image->setFillAmount(fill);
}

void GameManager::boosterStep() {
    if (isBoosterActive && boosterGauge() >= 0.f) {
        // The gauge empties in exactly the nitro time: level n drains a third of it in n seconds.
        // A gauge with no level behind it has nothing to drain slowly.
        const float dt = Time::deltaTime();
        // The fill falls by 1 / (3 * level) a second: level 2 loses a sixth each second, so a
        // third in 2 s. Level 0 would divide by zero, so it empties in one step, but not while the
        // clock is stopped.
        const float drain = boosterNum != 0.f ? dt / (boosterNum * -3.f) : (dt > 0.f ? -1.f : 0.f);
        for (auto& image : boosterfillimage) image->setFillAmount(image->fillAmount() + drain);
    }
    const bool pressable = boosterGauge() > 0.f;
    for (auto& button : fillbtn) button->interactable = pressable;
}

// --- Traffic hits and health ---

void GameManager::LevelFailedCallBack() {
    ++trafficHits;
    EngineSource->setMute(true);
    SoundMg->boosterSource->pause();
    SoundMg->CrashSoundFunc();
    if (MyPlayer::Instance->speed > 250.f && gameType() != Gametype::freeMode) {
        ConfirmFailed();
        isGameOver = true;
        return;
    }
    // The car body is not in view from the cockpit.
    if (cameraCounter != 0) {
        stopRoutine(hitBlink_);
        hitBlink_ = startRoutine(HitBlink());
    }
}

Routine GameManager::HitBlink() {
    carbody->setActive(false);
    co_await seconds(0.3);
    carbody->setActive(true);
    co_await seconds(0.3);
    carbody->setActive(false);
    co_await seconds(0.3);
    carbody->setActive(true);
    co_await seconds(0.5);
    // The flag is cleared about 1.4 s after the hit (0.3 + 0.3 + 0.3 + 0.5), once the body is
    // visible again.
    MyPlayer::Instance->isHitWithAI = false;
}

void GameManager::HealthSystem() {
    // Counts down before testing. From 3, the first hit leaves 2 and shows hearts 0 and 1, the
    // second leaves heart 0, and the third leaves none and opens the revive offer. A further hit
    // without a revive fails the run.
    const int n = --playerhealthcount;
    if (n < 0) {
        ConfirmFailed();
        SoundMg->audioSource->setMute(false);
        return;
    }
    if (n == 0) {
        EngineSource->pause();
        SoundMg->boosterSource->pause();
        show(ReviveReward_Panel, true);
        Log::info("Revive offer opened");
        isplayerrevive = true;
        Time::setTimeScale(0.0001f);
        // The offer counts down on real time: the run itself stands still meanwhile.
        stopReviveCountdown();
        revive_filler->setFillAmount(0.f);
        // The countdown keeps a handle and looks the manager up when it completes, in case the
        // manager is gone by then.
        Handle<GameManager> self(this);
        reviveCountdown_ = revive_filler->tweenFill(1.f, 8.f)
                               .ease(Ease::Linear)
                               .realTime()
                               .onComplete([self] {
                                   if (GameManager* gm = self.get()) gm->CancelAdForRevive();
                               });
    }
    for (std::size_t i = 0; i < PlayerHealthHeart.size(); ++i)
        show(PlayerHealthHeart[i], static_cast<int>(i) <= n - 1);
    show(HitImage, true);
    invoke("ResetImage", 0.5f);
}

void GameManager::ResetImage() { show(HitImage, false); }

void GameManager::stopReviveCountdown() {
    if (reviveCountdown_) gameObject().engine().tweens().kill(reviveCountdown_);
    reviveCountdown_ = {};
}

void GameManager::WatchAdToRevive() {
    isplayerrevive = false;
    // Without this the countdown could run out during the video and fail the run.
    stopReviveCountdown();
    // Set before the video is requested; CancelAdForRevive recognises a revive video by this
    // value.
    VorpexAdController::Instance->Option = 8;
    VorpexAdController::Instance->ShowRewardAd();
}

void GameManager::CancelAdForRevive() {
    // The offer shows again for a moment after the video, until the revive it earned arrives: a
    // press on NO THANKS then would fail a run that the revive then resumes under the fail panel.
    if (const VorpexAdController* ads = VorpexAdController::Instance.get(); ads && ads->Option == 8 && ads->rewardPending())
        return;
    // The offer slowed the clock to 0.0001, so normal time has to return before the fail panel
    // opens.
    Time::setTimeScale(1.f);
    isplayerrevive = false;
    stopReviveCountdown();
    ConfirmFailed();
}

// --- Nitro ---

void GameManager::AddBoosterValue() {
    // Remembers the whole current increment, so that the next nitro can take exactly this amount
    // off again.
    boosterValStore = boosterIncrement;
    setBoosterFill(boosterIncrement / 100.f);
}

bool GameManager::canFireNitro() const { return boosterGauge() > 0.12f && !isBoosterActive; }

void GameManager::BoosterCallBack() {
    if (!canFireNitro()) return;
    if (SoundMg) {
        SoundMg->audioSource->playOneShot(SoundMg->OutClip);
        invoke("BoosterSound", 0.25f);
    }
    EngineSource->setMute(true);
    MyPlayer::Instance->soundMultipler = 0.5f;
    isBoosterActive = true;
    PickUpsCollision::istexture = true;
    show(boosterParticle.at(static_cast<std::size_t>(GameStats::CurrentCar())), true);
    // Each pickup adds a third of the gauge and a level; the drain in the frame step matches.
    invoke("BoosterFinishFunc", boosterNum * (boosterIncrement / 100.f * 3.f));
    if (boosterValStore > 0.005f) boosterIncrement -= boosterValStore;
}

void GameManager::BoosterSound() {
    // The run's end mutes the nitro in the moment before this; its whoosh stays unheard then.
    if (isGameOver || isGameComplete || isMsgCallOff) return;
    AudioSource& source = *SoundMg->boosterSource;
    // A traffic hit pauses this source, and only a resume lifts that: the whoosh would wait
    // there, unheard, with what was left of the last one. While the run drives, what is held
    // is stale.
    if (source.isPaused() && !isGamePause && !isplayerrevive) source.stop();
    source.setMute(false);
    source.playOneShot(SoundMg->Right);
    source.setVolume(Prefs::current().getFloat("Nos"));
}

void GameManager::BoosterFinishFunc() {
    SoundMg->boosterSource->setMute(true);
    show(boosterParticle.at(static_cast<std::size_t>(GameStats::CurrentCar())), false);
    // A nitro can outlast the run; the result panels have no engine to hear.
    if (!isGameOver && !isGameComplete) EngineSource->setMute(false);
    if (boosterValStore > 0.005f) boosterNum -= 1.f;
    isBoosterActive = false;
}

void GameManager::SideWayScoreFunc() {
    show(sideWaytextObj, true);
    if (gameType() == Gametype::Challenge) {
        // The shown count stops at the target while NearToMiss counts on: with a target of 5, the
        // sixth near miss still shows 5.
        if (showNearMiss < RequirenearMiss) ++showNearMiss;
        challengeNeartomisstxt->text = std::to_string(showNearMiss);
    }
    ++NearToMiss;
    invoke("DisableText", 0.35f);
}

void GameManager::DisableText() { show(sideWaytextObj, false); }

void GameManager::LevelCompleteCallBack() {
    isGamePlayStart = false;
    show(lvlEndImage, true);
    show(AllgamePlayBtns, false);
    show(trafficSpwaner, false);
    show(dashboardsound, false);
    SoundMg->audioSource->setMute(true);
    SoundMg->boosterSource->setMute(true);
    EngineSource->setMute(true);
    // Keeps the mission clock and the challenge test from ending the run again during the banner.
    isMsgCallOff = true;
    invoke("WaitForEnd", 2.f);
}

void GameManager::WaitForEnd() {
    isGameComplete = true;
    show(lvlCompletePanel, true);
    show(PlayerCameras.at(0), true);
    EngineSource->setMute(true);
    // The effects come back with the panel, as at a mission's finish: its count-up ticks on them.
    SoundMg->audioSource->setMute(false);
    isOnetimeClick = false;
    stopRoutine(hitBlink_);
    show(Player, false);
    show(chunksEnviroments, false);
}

void GameManager::ConfirmFailed() {
    if (isOnetimeClick) return;
    isOnetimeClick = true;
    isGamePlayStart = false;
    show(lvlFailPanel, true);
    EngineSource->setMute(true);
    isGameOver = true;
    // A hit blink still under way would show the car again under the panel.
    stopRoutine(hitBlink_);
    show(Player, false);
    // As at the finish: the cockpit's hum would go on under the panel for as long as it shows.
    show(dashboardsound, false);
    SoundMg->audioSource->setMute(false);
    show(chunksEnviroments, false);
}

void GameManager::LateDisplay() {
    try {
        PlayerSpeedtxt->text = formatF0(MyPlayer::Instance->speed);
        Scoretxt->text = formatF0(score);
        if (gameType() == Gametype::Challenge) {
            challengedistance->text = formatReached(distance);
            show(Distance_Meter, false);
        } else {
            show(Distance_Meter, true);
            Distancetxt->text = formatF0(distance);
        }
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

void GameManager::ShowLevelDescription() {
    EngineSource->setMute(true);
    show(levelDescription, true);
    // A mission whose clock does not run has no time to show.
    if (gameType() != Gametype::Challenge && isLevelTimeActive) show(timerImage, true);
    // With the clock at 0 no mission time passes and delayed calls wait until LvlDesSkipCallback
    // starts it again.
    Time::setTimeScale(0.f);
}

void GameManager::LvlDesSkipCallback() {
    Log::error("SkipIntro...........");
    for (auto& b : controlbtns) show(b, true);
    EngineSource->setMute(false);
    Time::setTimeScale(1.f);
    show(levelDescription, false);
    Prefs& prefs = Prefs::current();
    prefs.setInt("Tutorial", GameStats::saturatedAdd(prefs.getInt("Tutorial", 0), 1));
    invoke("getValue", 0.05f);
    isGamePlayStart = true;
}

// --- Pause, restart and leaving the run ---

void GameManager::PasueBtnClick() {
    bool& firstPause = firstPauseFlag(Splash::Instance(), gameType());
    if (!firstPause) {
        startRoutine("FirstPauseButtonAd");
        // Set as soon as the wait begins, so a second press during that second opens the panel
        // directly.
        firstPause = true;
        return;
    }
    show(PausePanel, true);
    isGamePlayStart = false;
    SoundMg->boosterSource->pause();
    isGamePause = true;
    // Not quite 0, so that whatever still eases on the game clock creeps rather than freezes.
    Time::setTimeScale(0.0001f);
}

Routine GameManager::FirstPauseButtonAd() {
    // Real time, so that the wait also ends while the game clock is slowed.
    co_await realSeconds(0.5);
    co_await realSeconds(0.5);
    // The run went on meanwhile. A revive offer that came in between holds it now (a pause panel
    // under it would stay up over the revived run), and so does the run's end, finished or failed.
    if (ReviveReward_Panel->activeSelf() || isGameOver || isGameComplete || isMsgCallOff) {
        show(AdLoadingPanel, false);
        ispausead_show = true;
        co_return;
    }
    show(PausePanel, true);
    show(AdLoadingPanel, false);
    isGamePlayStart = false;
    SoundMg->boosterSource->pause();
    isGamePause = true;
    ispausead_show = true;
    Time::setTimeScale(0.f);
}

void GameManager::ResumeBtn() {
    show(AllgamePlayBtns, false);
    show(PausePanel, false);
    if (SoundMg) SoundMg->audioSource->playOneShot(SoundMg->resumesound);
    const int scheme = GameStats::ControlSelection();
    if (scheme >= 0 && scheme <= 2) {
        // Only the panels are switched here; the chooser buttons keep the marks from the last
        // showControls.
        show(autoRaceControl, scheme == 0);
        show(ManualControl, scheme == 1);
        show(tiltContrlBtn, scheme == 2);
    }
    Time::setTimeScale(1.f);
    WaitAfterResume();
}

// Leaves the time scale alone: both callers, ResumeBtn and CutsceneTime, set it to 1 beforehand.
void GameManager::WaitAfterResume() {
    isGamePause = false;
    isGamePlayStart = true;
    EngineSource->setMute(false);
    SoundMg->boosterSource->unPause();
    show(ResumeCounter, false);
    show(AllgamePlayBtns, true);
    // The flash of the hit that opened a revive offer is still up, as its 0.5 s hide call barely
    // advanced while the clock was slowed.
    show(HitImage, false);
}

void GameManager::ReStartCallBack() {
    // The delayed load counts game time, which a pause has all but stopped.
    Time::setTimeScale(1.f);
    invoke("ReStartScene", 1.f);
}

void GameManager::ReStartScene() { gameObject().engine().loadSceneAsync(kGameplayScene); }

void GameManager::MainMenuClick() {
    // GoToMainMenu is delayed in game time. At the pause scale of 0.0001 its 1.5 s would last
    // 15000 s.
    Time::setTimeScale(1.f);
    bool& firstReturn = firstReturnFlag(Splash::Instance(), gameType());
    // When ispausead_show skips the wait, the first-return flag stays unset, so a later run of
    // this type can still show the loading panel.
    if (!firstReturn && !ispausead_show) {
        show(AdLoadingPanel, true);
        firstReturn = true;
        invoke("GoToMainMenu", 1.5f);
        return;
    }
    GoToMainMenu();
}

void GameManager::GoToMainMenu() { gameObject().engine().loadSceneAsync(kMenuScene); }

void GameManager::HideAdLoadingScreen() { show(AdLoadingPanel, false); }

void GameManager::PrivacyPolicy() { openLink(privacyPolicyUrl); }

// The list must reach the index asked for; at() throws on a shorter one.
void GameManager::openOtherGame(std::size_t i) { openLink(otherGameUrls.at(i)); }
void GameManager::OtherGame1() { openOtherGame(0); }
void GameManager::OtherGame2() { openOtherGame(1); }
void GameManager::OtherGame3() { openOtherGame(2); }

// Pairs each scene reference with its name. Plain settings such as CarSpeed are not listed, nor is
// carbody, which getValue takes from the player. A new reference field needs an entry here.
void GameManager::listReferences(ReferenceList& refs) const {
    refs("lvlFailPanel", lvlFailPanel)
        ("lvlCompletePanel", lvlCompletePanel)
        ("PausePanel", PausePanel)
        ("AdLoadingPanel", AdLoadingPanel)
        ("ReviveReward_Panel", ReviveReward_Panel)
        ("ResumeCounter", ResumeCounter)
        ("levelDescription", levelDescription)
        ("lvlEndImage", lvlEndImage)
        ("HitImage", HitImage)
        ("sideWaytextObj", sideWaytextObj)
        ("timerImage", timerImage)
        ("Distance_Meter", Distance_Meter)
        ("AllgamePlayBtns", AllgamePlayBtns)
        ("controlbtns", controlbtns)
        ("challengesObjs", challengesObjs)
        ("PlayerSpeedtxt", PlayerSpeedtxt)
        ("Scoretxt", Scoretxt)
        ("Distancetxt", Distancetxt)
        ("LevelTimerTxt", LevelTimerTxt)
        ("challengetimertxt", challengetimertxt)
        ("challengedistance", challengedistance)
        ("challengeNeartomisstxt", challengeNeartomisstxt)
        ("Totalchallengetimertxt", Totalchallengetimertxt)
        ("Totalchallengedistance", Totalchallengedistance)
        ("TotalchallengeNeartomisstxt", TotalchallengeNeartomisstxt)
        ("Player", Player)
        ("Cars", Cars)
        ("ProgressSlider", ProgressSlider)
        ("PlayerCameras", PlayerCameras)
        ("zoomCamera", zoomCamera)
        ("DashBoardCam", DashBoardCam)
        ("DashBoard", DashBoard)
        ("dashboardsound", dashboardsound)
        ("LastCarCam", LastCarCam)
        ("currentLevel", currentLevel)
        ("missionSelection", missionSelection)
        ("currentchallenge", currentchallenge)
        ("challengeSelection", challengeSelection)
        ("chapterSelection", chapterSelection)
        ("poolTraffic", poolTraffic)
        ("poolPickUps", poolPickUps)
        ("autoRaceControl", autoRaceControl)
        ("ManualControl", ManualControl)
        ("tiltContrlBtn", tiltContrlBtn)
        ("autoRace_btn", autoRace_btn)
        ("Manual_btn", Manual_btn)
        ("tilt_Btn", tilt_Btn)
        ("boosterParticle", boosterParticle)
        ("GearNitro", GearNitro)
        ("boosterfillimage", boosterfillimage)
        ("fillbtn", fillbtn)
        ("PlayerHealthBar", PlayerHealthBar)
        ("PlayerHealthHeart", PlayerHealthHeart)
        ("revive_filler", revive_filler)
        ("chunksEnviroments", chunksEnviroments)
        ("trafficSpwaner", trafficSpwaner)
        ("EngineSource", EngineSource)
        ("SoundMg", SoundMg);
}

}  // namespace rb::game
