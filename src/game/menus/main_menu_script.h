#pragma once
// The controller of the menu scene: switches its panels, keeps the coin balance on screen, leads
// from the home panel through the choice of a way to play into a run, reopens the list of the
// mode just played when a run returns, and handles leaving the game. It also carries the home
// view's car display, the menu's settings operations and the coin video buttons.
#include <string>
#include <vector>

#include "game/profile/settings.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/references.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rb::game {

struct MissionSelection;
struct ChallengeSelection;
struct ChapterSelection;
struct Gameplay_Missons;
class GameStats;

class MainMenuScript : public Component {
public:
    void listReferences(ReferenceList& refs) const override;
    static inline Handle<MainMenuScript> instance;
    // Set by the result panels before they load the menu; cleared once the menu has acted on it.
    static inline bool isBackfromGameplay = false;

    // --- Selection records (shared, not owned) ---
    MissionSelection* missionSelection = nullptr;
    ChallengeSelection* challengeSelection = nullptr;
    ChapterSelection* chapterSelection = nullptr;
    Gameplay_Missons* endlessSelection = nullptr;

    // --- Panels ---
    Handle<GameObject> MainMenuPanel;
    Handle<GameObject> CarSelectionPanel;
    Handle<GameObject> ModePanel;
    Handle<GameObject> MissionLevelsPanel;
    Handle<GameObject> ChallangeLevelsPanel;
    Handle<GameObject> EndlessTrackPanel;
    Handle<GameObject> EnvironmentSelectionPanel;
    Handle<GameObject> SettingPanel;
    Handle<GameObject> StorePanel;
    Handle<GameObject> LoadingPanel;
    Handle<GameObject> AdLoadingPanel;
    Handle<GameObject> Loading_Ad_Panel;
    Handle<GameObject> ExitPanel;
    Handle<GameObject> rewrad_panel_1000;
    Handle<GameObject> reward_panel_2000;

    // --- Mission level list, indexed by mission ---
    std::vector<Handle<GameObject>> levelbtn;  // the level buttons
    std::vector<Handle<Image>> lvlimage;       // their images, which carry the shine
    std::vector<Handle<GameObject>> lockimg;   // their lock icons
    std::string whiteimg;   // sprite of an unlocked level
    std::string yellowimg;  // sprite of the selected level; any other sprite means locked

    // --- Highlight groups; every member carries a Shine ---
    std::vector<Handle<GameObject>> Endless_Button;  // first child: the "selected" marker
    std::vector<Handle<GameObject>> Env_Buttons;
    std::vector<Handle<GameObject>> Challenge_Buttons;

    Handle<Image> filler;  // the loading bar
    Handle<Text> coinsText;
    Handle<Button> storButton;
    Handle<GameObject> StoreIcon;  // pulses while the home panel is idle
    Handle<GameObject> MenuCamera;
    Handle<GameObject> GarageCamera;

    // --- The home view's car display ---
    std::vector<Handle<GameObject>> PlayerCars;
    std::vector<Handle<GameObject>> specifications;  // one card per car
    int counter = 0;
    Handle<GameObject> carspawner;  // where the shown car stands
    Handle<GameObject> carObject;
    Handle<Button> NextButton;
    Handle<Button> PreviousButton;

    // --- Settings ---
    Handle<Slider> Music;
    Handle<Slider> SFX;
    Handle<Slider> Nos;
    Handle<Slider> Pickups;
    Handle<AudioSource> BGMusic;
    Handle<AudioSource> SFXSOund;
    std::vector<Handle<Image>> ControlButtons;  // one per control scheme; its first child holds the label
    bool isGameplay = false;

    // --- Link targets (settings) ---
    LinkSettings links;

    // --- Menu state ---
    bool isgarage = false;
    int quitCount = 0;
    int garageCount = 0;
    Handle<GameStats> localgamestats;

    MainMenuScript();  // takes the profile and binds the delayed calls by name

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    // --- Navigation ---
    void PlayBtnClick();
    void NextScene();
    void GarageBtn();
    void GarageBackBtn();
    void CarSelectButton();
    void CareerModeButton();
    void EndlessModeButton();
    void ChallangeModeButton();
    void ModeBackButton();
    void OnModeSelect(int i);
    void EndlessBackButton();
    void EndlessContinueButton();
    void EndlessEnvBackButton();
    void OnEnvSelect(int i);
    void OnMissionSelect(int i);
    void MissionLevelBackButton();
    void OnChallengeSelect(int i);
    void ChallangeBackButton();
    void ShopButton();
    void ShopPanel();
    void backbtn();
    void ShopCancelButton();
    void ExitButton();
    void exitCounter();
    void ExitGameButton();
    void ExitCancelButton();
    void GarageCounter();
    void HideAdLoadingScreen();
    void _MainMenuAd();

    // --- Links ---
    void MoreGames();
    void RateUsButton();
    void PrivacyPolicy();
    void FeaturedGame();  // the second privacy button: another game's store page
    void Youtube();
    void Facebook();
    void Instagram();
    void Twitter();

    // --- Settings ---
    void SettingButton();
    void SettingCloseButton();
    void SaveSettings();
    void StoreButtonSettingPanel();
    void ControlSet(int i);
    void SetMusic();
    void SetSFX();
    void NosControl();
    void PickUpControl();
    void ResetButton();
    void SettingStart();

    // --- Car display ---
    void ShowCarModel();
    void NextBtn();
    void PreviousBtn();

    // --- Coin videos ---
    void RewardedAd500Coins();
    void RewardedAd300Coins();
    void AfterRewardfor5();
    void AfterRewardfor7();

    // --- Internal steps, public for the scene's bindings and the tests ---
    void ShowCoins();
    void OnHomeButtonPanel();
    void LevelStart();
    void CurrentModeButton();
    void CurrentEnvButton();
    void CurrentChallengeButton();
    void GoToGamePlay();
    void firstexitad();

    static constexpr float kSelectedScale = 1.2f;

private:
    void startLoading(float seconds);
    void storeIconPulse(bool on);
    void showBrowsedCar(bool moveToSpawner);
    void browseCar(int step);  // +1 next, -1 previous
    void updateCarArrows();

    TweenHandle storeIconTween_;
    // Whether the question to leave took the home panel's place; NO brings back only what it hid.
    bool exitHidHome_ = false;
};

}  // namespace rb::game
