#pragma once
// The controller of one run in the gameplay scene: sets the run up for the chosen game type,
// counts score, distance and near misses, runs the mission clock or the challenge's speed clock,
// and opens the complete or fail panel when the run ends. The car, road, traffic, contacts,
// result screens and ads read and write its fields directly.
#include "platform/core/references.h"
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rb::game {

struct Gameplay_Missons;
struct MissionSelection;
struct GamePlay_Challenges;
struct ChallengeSelection;
struct ChapterSelection;
class Kesh_TrafficPooling;
class PickUpPooling;
class SoundsManager;

class GameManager : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<GameManager> instance;
    // Points on the near-miss popup; the near-miss text raises it and it outlives the scene.
    static inline int sideWayscore = 100;

    // --- Panels and overlays ---
    Handle<GameObject> lvlFailPanel;
    Handle<GameObject> lvlCompletePanel;
    Handle<GameObject> PausePanel;
    Handle<GameObject> AdLoadingPanel;
    Handle<GameObject> ReviveReward_Panel;
    Handle<GameObject> ResumeCounter;
    Handle<GameObject> levelDescription;  // the briefing panel
    Handle<GameObject> lvlEndImage;       // finish banner
    Handle<GameObject> HitImage;          // hit flash
    Handle<GameObject> sideWaytextObj;    // near-miss popup
    Handle<GameObject> timerImage;
    Handle<GameObject> Distance_Meter;
    Handle<GameObject> AllgamePlayBtns;  // the in-run button layer
    std::vector<Handle<GameObject>> controlbtns;     // shown when the briefing closes
    std::vector<Handle<GameObject>> challengesObjs;  // challenge-only display

    // --- Texts ---
    Handle<Text> PlayerSpeedtxt;
    Handle<Text> Scoretxt;
    Handle<Text> Distancetxt;
    Handle<Text> LevelTimerTxt;
    Handle<Text> challengetimertxt;
    Handle<Text> challengedistance;
    Handle<Text> challengeNeartomisstxt;
    Handle<Text> Totalchallengetimertxt;
    Handle<Text> Totalchallengedistance;
    Handle<Text> TotalchallengeNeartomisstxt;

    // --- Car ---
    Handle<GameObject> Player;             // its world position measures the distance
    std::vector<Handle<GameObject>> Cars;  // one per car index
    std::vector<int> CarSpeed;             // top speed per car index
    Handle<Slider> ProgressSlider;         // mission progress bar

    // --- Cameras (camera objects; the Camera component sits on each) ---
    std::vector<Handle<GameObject>> PlayerCameras;  // [0] is the chase camera
    Handle<GameObject> zoomCamera;
    Handle<GameObject> DashBoardCam;
    Handle<GameObject> DashBoard;       // cockpit model
    Handle<GameObject> dashboardsound;  // cockpit sound object
    Handle<GameObject> LastCarCam;

    // --- Level catalogue (shared records, not owned) ---
    Gameplay_Missons* currentLevel = nullptr;
    MissionSelection* missionSelection = nullptr;
    GamePlay_Challenges* currentchallenge = nullptr;
    ChallengeSelection* challengeSelection = nullptr;
    ChapterSelection* chapterSelection = nullptr;

    // --- Pools ---
    Handle<Kesh_TrafficPooling> poolTraffic;
    Handle<PickUpPooling> poolPickUps;

    // --- Control selector: panels of schemes 0, 1, 2 and their chooser buttons ---
    Handle<GameObject> autoRaceControl;
    Handle<GameObject> ManualControl;
    Handle<GameObject> tiltContrlBtn;
    Handle<Button> autoRace_btn;  // the tint goes to each chooser's target graphic (its Image)
    Handle<Button> Manual_btn;
    Handle<Button> tilt_Btn;

    // --- Booster and health ---
    std::vector<Handle<GameObject>> boosterParticle;  // one per car index
    std::vector<Handle<GameObject>> GearNitro;        // one per car index
    std::vector<Handle<Image>> boosterfillimage;      // one per control scheme
    std::vector<Handle<Button>> fillbtn;              // nitro buttons, one per control scheme
    Handle<GameObject> PlayerHealthBar;
    std::vector<Handle<GameObject>> PlayerHealthHeart;
    Handle<Image> revive_filler;

    // --- World ---
    Handle<GameObject> chunksEnviroments;  // the road
    Handle<GameObject> trafficSpwaner;     // the traffic
    int trafficCarsLayer = 0;              // layer mask of the traffic cars

    // --- Sound ---
    Handle<AudioSource> EngineSource;
    Handle<SoundsManager> SoundMg;

    // --- Tuning ---
    float minimumSpeedForGainScore = 0.f;

    // --- Link targets (settings): the privacy page and the store pages of three other games ---
    std::string privacyPolicyUrl;
    std::vector<std::string> otherGameUrls;  // OtherGame1..3 open elements 0..2

    // --- Run state (a restart reloads the scene, so these are the start values) ---
    float score = 0.f;
    float distance = 0.f;  // km
    glm::vec3 previousPosition{0.f};
    float playerPosition = 0.f;  // mission progress: car z over LevelDistance
    float LevelDistance = 0.f;   // world units
    float LevelTime = 0.f;       // remaining seconds
    bool isLevelTimeActive = false;
    int levelReward = 0;
    float ChallengeDistance = 0.f;     // km
    float RequireChallengeTime = 0.f;  // seconds above 80
    float challengeTime = 0.f;
    bool isChallengeTimeActive = false;
    int RequirenearMiss = 0;
    int NearToMiss = 0;
    int showNearMiss = 0;  // never above RequirenearMiss
    int challengeReward = 0;
    int hitAward = 0;
    int trafficHits = 0;  // hits taken from traffic this run (not under nitro), for the run's report
    float timer = 1.f;
    int cameraCounter = 1;  // next camera: 1 while chase shown, 2 while zoom, 0 while dashboard
    Handle<GameObject> carbody;
    bool isGameStart = false;
    bool isGamePlayStart = false;
    bool isGameOver = false;
    bool isGameComplete = false;
    bool isMsgCallOff = false;
    bool isGamePause = false;
    bool isOnetimeClick = false;
    bool isAIAnimRun = false;
    bool isSideWayHit = false;
    bool isBoosterActive = false;
    float boosterIncrement = 0.f;  // scene value
    float boosterNum = 0.f;        // scene value
    float boosterValStore = 0.f;
    int playerhealthcount = 3;  // scene value
    bool isplayerrevive = false;
    bool ispausead_show = false;

    GameManager();

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    // Near miss, called by the traffic car's near-miss trigger.
    void SideWayScoreFunc();
    // Camera button: chase -> zoom -> dashboard -> chase, remembered in the profile.
    void ChangeCamera();
    // Scheme buttons, with 0 (auto race), 1 (buttons) or 2 (tilt).
    void ControlSet(int i);
    void MuteEngineSound();
    void LevelCompleteCallBack();
    void ConfirmFailed();
    // Start of driving: takes the car body, shows the stored camera, goes live.
    void getValue();
    void StartCamera();

    // Delayed calls by name.
    void LateDisplay();  // display refresh, every 0.4 s
    void WaitForEnd();   // complete panel, 2 s after the banner
    void DisableText();  // hides the near-miss popup

    // Briefing of missions and challenges.
    void ShowLevelDescription();
    void LvlDesSkipCallback();

    // --- Damage, health, revive and booster ---
    // Traffic hit without nitro: crash sound; a crash above 250 ends the run, else the car blinks.
    void LevelFailedCallBack();
    // Counted hit in endless and challenge runs: takes a heart; the last one offers a revive.
    void HealthSystem();
    // The car body's blink after a hit, on the game clock.
    Routine HitBlink();
    // Revive panel buttons: watch the revive video, or decline (also the countdown's end).
    void WatchAdToRevive();
    void CancelAdForRevive();
    // After a booster pickup has raised boosterIncrement and boosterNum: shows the new gauge.
    void AddBoosterValue();
    // Nitro buttons.
    void BoosterCallBack();
    bool canFireNitro() const;  // the nitro button would start the nitro now
    void BoosterSound();       // 0.25 s after the nitro starts
    void BoosterFinishFunc();  // when the nitro time is over
    void ResetImage();         // hides the hit flash

    // --- Pause, restart and leaving the run ---
    // Pause button. The first pause of each game type in a launch opens the panel only after a
    // second of real time (room for an advertisement); the run goes on meanwhile.
    void PasueBtnClick();
    Routine FirstPauseButtonAd();
    // Resume button of the pause panel.
    void ResumeBtn();
    // The resume steps shared with the end of the countdown after a revive.
    void WaitAfterResume();
    // Restart button: reloads the run after 1 s.
    void ReStartCallBack();
    // Home button. The first return of each game type shows the ad-loading panel for 1.5 s,
    // unless the first-pause wait already gave this run its advertisement.
    void MainMenuClick();
    void HideAdLoadingScreen();
    // Link buttons.
    void PrivacyPolicy();
    void OtherGame1();
    void OtherGame2();
    void OtherGame3();
    // Delayed calls by name.
    void ReStartScene();  // loads "GamePlay"
    void GoToMainMenu();  // loads "UI"

private:
    void runStart();
    void showChaseCamera();
    void showZoomCamera();
    void showDashboardCamera();
    void showControls(int scheme);
    void testChallengeTargets();
    // Booster gauge drain and nitro buttons each frame.
    void boosterStep();
    float boosterGauge() const;  // fill of the gauge of the chosen control scheme
    void setBoosterFill(float fill);
    void stopReviveCountdown();
    void openOtherGame(std::size_t i);

    RoutineHandle hitBlink_;
    TweenHandle reviveCountdown_;
};

}  // namespace rb::game
