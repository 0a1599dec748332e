/*
 * Drives the home menu: which panel is up, which car, mission, endless track or challenge is
 * chosen, and the start of a run. Choices are written to a selection object, GameStats or Splash
 * first, and the highlights are then redrawn from them. Runs start through startLoading(), which
 * fills a bar and then loads the gameplay scene, so the choice has to be stored by then. Enabling
 * the menu brings back the level list after a run, while start() sets up first-use settings, the
 * coin refresh and the store icon's pulse.
 */
#include "game/menus/main_menu_script.h"

#include <algorithm>
#include <exception>
#include <string>

#include "game/ads/remote_server_ads.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/menus/settings_control.h"
#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/game_types.h"
#include "game/profile/splash.h"
#include "game/run/wired.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/device.h"
#include "platform/services/link.h"
#include "platform/store/prefs.h"
#include "platform/ui/shine.h"

namespace rb::game {

namespace {

constexpr float kNextSceneFill = 0.15f;  // the mission start's bar
constexpr float kRunLoadFill = 2.5f;     // the endless and challenge starts' bar
constexpr int kGameplayBuildIndex = 2;

// Needs a handle that is set, while shown() takes an empty one and reports it as closed.
void show(const Handle<GameObject>& o, bool on) { o->setActive(on); }
bool shown(const Handle<GameObject>& o) { return o && o->activeSelf(); }

void setShine(GameObject& o, bool on) {
    if (Shine* s = o.getComponent<Shine>()) s->setEnabled(on);
}

void setScale(GameObject& o, float s) { o.transform().setLocalScale(glm::vec3(s)); }

// Every member back to scale 1 without shine, then the chosen one shines.
void highlight(const std::vector<Handle<GameObject>>& group, int selected, bool marker) {
    for (const Handle<GameObject>& b : group) {
        setScale(*b, 1.f);
        setShine(*b, false);
        // By convention the first child of a button is its marker, so the order of children in the
        // scene matters. Buttons without children are left alone.
        if (marker && b->transform().childCount() > 0) b->transform().child(0).gameObject().setActive(false);
    }
    // An index outside the group, a negative one included, throws here, after the old highlight
    // has been cleared. Callers either catch that or must pass a valid index.
    GameObject& chosen = *group.at(static_cast<std::size_t>(selected));
    setShine(chosen, true);
    if (marker && chosen.transform().childCount() > 0) chosen.transform().child(0).gameObject().setActive(true);
}

// The level list covers the catalogue; a lock counter past its end opens the whole list.
int lastListed(std::size_t count, int index) {
    // The result is an inclusive index: with 20 levels a counter of 3 gives 3 and a counter of 25
    // gives 19. An empty list gives -1, so loops running up to it do nothing.
    return std::min(index, static_cast<int>(count) - 1);
}

}  // namespace

MainMenuScript::MainMenuScript() {
    localgamestats = GameStats::Instance;
    // The delayed calls below find their method by these strings, so a renamed method needs its
    // string changed here and at its invoke.
    bind("ShowCarModel", &MainMenuScript::ShowCarModel);
    bind("ShowCoins", &MainMenuScript::ShowCoins);
    bind("firstexitad", &MainMenuScript::firstexitad);
    bind("exitCounter", &MainMenuScript::exitCounter);
    bind("GoToGamePlay", &MainMenuScript::GoToGamePlay);
}

void MainMenuScript::awake() { instance = this; }

void MainMenuScript::onEnable() {
    try {
        Time::setTimeScale(1.f);
        invoke("ShowCarModel", 0.1f);
        OnHomeButtonPanel();
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

void MainMenuScript::start() {
    // The text is first written 2.5 seconds after the start, then at the same interval. Code that
    // changes the balance can therefore leave the text alone.
    invokeRepeating("ShowCoins", 2.5f, 2.5f);
    if (filler) filler->setFillAmount(0.f);
    garageCount = Prefs::current().getInt("GarageCount", 0);
    Prefs& p = Prefs::current();
    // The flag is written inside this branch, so the defaults go in once for as long as the stored
    // values last.
    if (p.getInt("Fist_Time", 0) == 0) {
        p.setFloat("Music", settings::kResetMusic);
        p.setInt("Fist_Time", 1);
        if (Music) Music->setValue(p.getFloat("Music"));
        // The settings' first-open defaults go in before any run can be played: a run's pause
        // panel stores volumes too, and a later first opening here would put them back.
        SettingStart();
    }
    storeIconPulse(true);
}

void MainMenuScript::update() {
    // Escape is ignored under these three panels, so it cannot raise the exit question over them.
    if (shown(SettingPanel) || shown(CarSelectionPanel) || shown(StorePanel)) return;
    if (Input::getKeyDown(Key::Escape)) ExitButton();
}

void MainMenuScript::ShowCoins() { coinsText->text = std::to_string(GameStats::CoinCount()); }

// --- Return from a run and the level list ---

void MainMenuScript::OnHomeButtonPanel() {
    // The stored mode tells which kind of run was left, and isBackfromGameplay whether one was
    // left at all. The matching branch clears the flag, so a later enable keeps the panels as they
    // are. Missions and challenges return to their lists, an endless run to the home panel.
    const std::string mode = Prefs::current().getString("Mode", "");
    if (mode == "Mission" && isBackfromGameplay) {
        show(MissionLevelsPanel, true);
        show(MainMenuPanel, false);
        isBackfromGameplay = false;
    } else if (mode == "Challange" && isBackfromGameplay) {
        show(ChallangeLevelsPanel, true);
        show(MainMenuPanel, false);
        isBackfromGameplay = false;
    } else if (mode == "Endless" && isBackfromGameplay) {
        show(MainMenuPanel, true);
        isBackfromGameplay = false;
    }
    LevelStart();
}

void MainMenuScript::LevelStart() {
    try {
        // The lock counter is the index of the last open level, not a count: a value of 3 opens
        // levels 0 to 3.
        const int open = lastListed(levelbtn.size(), GameStats::ChallengeLevelLock());
        for (int i = 0; i <= open; ++i) {
            const auto k = static_cast<std::size_t>(i);
            setScale(*levelbtn.at(k), 1.f);
            // The white sprite must be in place before OnMissionSelect below, which takes a level
            // for locked unless its sprite is white or yellow.
            lvlimage.at(k)->sprite = whiteimg;
            if (Button* b = levelbtn.at(k)->getComponent<Button>()) b->interactable = true;
            show(lockimg.at(k), false);
        }
        OnMissionSelect(GameStats::CurrentLevel());
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed");
    }
}

void MainMenuScript::OnMissionSelect(int i) {
    try {
        wired(missionSelection, "missionSelection").CurrentMission = i;
        GameStats::CurrentLevel(i);
        for (std::size_t k = 0; k < levelbtn.size(); ++k) {
            setScale(*levelbtn[k], 1.f);
            setShine(lvlimage.at(k)->gameObject(), false);
        }
        // An index with no image throws here and is logged. By then the choice is stored and the
        // old highlight is gone.
        Image& chosen = *lvlimage.at(static_cast<std::size_t>(i));
        // A level's state is read back from its sprite: white or yellow means unlocked.
        if (chosen.sprite == whiteimg || chosen.sprite == yellowimg) {
            const int open = lastListed(levelbtn.size(), GameStats::ChallengeLevelLock());
            // Painting the open levels white first takes the yellow off the earlier choice. With
            // level 4 the last open one and level 2 chosen, 0 to 4 turn white, then 2 turns
            // yellow, shines and grows.
            for (int j = 0; j <= open; ++j) {
                const auto k = static_cast<std::size_t>(j);
                lvlimage.at(k)->sprite = whiteimg;
                setScale(*levelbtn.at(k), 1.f);
                show(lockimg.at(k), false);
            }
            chosen.sprite = yellowimg;
            setShine(chosen.gameObject(), true);
            setScale(*levelbtn.at(static_cast<std::size_t>(i)), kSelectedScale);
        }
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed");
    }
    // Stands outside the try, so it also runs after a logged failure. LevelStart selects the
    // current mission through this method, so opening the list or enabling the menu gets here too,
    // not just a tap on a level.
    _MainMenuAd();
}

void MainMenuScript::_MainMenuAd() { RemoteServerAds::instance->MenuCounterAd(); }

// --- Play ---

void MainMenuScript::PlayBtnClick() {
    Prefs& p = Prefs::current();
    const int presses = GameStats::saturatedAdd(p.getInt("Initt", 0), 1);
    // Stored before the branch, so the quick starts count as well: presses 1 and 2 load the
    // mission, and press 3 is the first to show the mode panel.
    p.setInt("Initt", presses);
    // The first two presses on a device go straight into the current mission.
    if (presses <= 2) {
        NextScene();
        return;
    }
    show(ModePanel, true);
    show(MainMenuPanel, false);
    Splash::Instance().firstPlayButton = true;
}

void MainMenuScript::NextScene() {
    Splash::Instance().gametype = Gametype::Mission;
    startLoading(kNextSceneFill);
}

void MainMenuScript::startLoading(float seconds) {
    // The callback holds a handle instead of this, because the menu may be gone before the bar is
    // full. In that case nothing is loaded.
    Handle<MainMenuScript> self(this);
    // The bar is a timed animation, not a measure of progress: loading only begins once it is
    // full. It runs on real time, so the game's time scale cannot hold it up.
    filler->tweenFill(1.f, seconds).realTime().onComplete([self] {
        if (MainMenuScript* m = self.get()) m->GoToGamePlay();
    });
    Time::setTimeScale(1.f);
    show(LoadingPanel, true);
}

void MainMenuScript::GoToGamePlay() { gameObject().engine().loadSceneAsync(kGameplayBuildIndex); }

// --- Garage and mode panels ---

void MainMenuScript::GarageBtn() {
    show(CarSelectionPanel, true);
    show(MainMenuPanel, false);
    // The menu's camera goes off as the garage's comes on, so the garage is seen through one
    // camera. ModeBackButton makes the same switch when it returns here.
    show(MenuCamera, false);
    show(GarageCamera, true);
}

void MainMenuScript::GarageBackBtn() {
    show(CarSelectionPanel, false);
    show(MainMenuPanel, true);
    show(MenuCamera, true);
    // Off and on again: the rig stays up, and its components hear a disable and an enable.
    show(GarageCamera, false);
    show(GarageCamera, true);
}

void MainMenuScript::CarSelectButton() {
    show(CarSelectionPanel, false);
    show(ModePanel, true);
    // Tells ModeBackButton that the mode panel was reached from the garage, so that Back leads
    // there and not to the home panel.
    isgarage = true;
}

void MainMenuScript::CareerModeButton() {
    Splash::Instance().gametype = Gametype::Mission;
    show(MissionLevelsPanel, true);
    show(ModePanel, false);
    // Redraws locks and highlight on each opening, so a level unlocked since the last one shows as
    // open.
    LevelStart();
}

void MainMenuScript::EndlessModeButton() {
    show(EndlessTrackPanel, true);
    show(ModePanel, false);
    Splash::Instance().gametype = Gametype::infinite;
    // Marks the track stored in endlessSelection, so the panel opens with the earlier choice
    // highlighted.
    CurrentModeButton();
}

void MainMenuScript::ChallangeModeButton() {
    show(ChallangeLevelsPanel, true);
    show(ModePanel, false);
    Splash::Instance().gametype = Gametype::Challenge;
    CurrentChallengeButton();
}

void MainMenuScript::ModeBackButton() {
    if (isgarage) {
        show(CarSelectionPanel, true);
        show(ModePanel, false);
        show(MenuCamera, false);
        show(GarageCamera, true);
    } else {
        show(ModePanel, false);
        show(MainMenuPanel, true);
    }
}

void MainMenuScript::MissionLevelBackButton() {
    show(MissionLevelsPanel, false);
    show(ModePanel, true);
}

void MainMenuScript::ChallangeBackButton() {
    show(ChallangeLevelsPanel, false);
    show(ModePanel, true);
}

// --- Endless ---

void MainMenuScript::OnModeSelect(int i) {
    // Stored ahead of the highlight, since CurrentModeButton reads the number back from here.
    wired(endlessSelection, "endlessSelection").modeNumber = i;
    Splash& boot = Splash::Instance();
    switch (i) {
        case 0:
            boot.mode = Mode::OneWay;
            boot.gametype = Gametype::infinite;
            break;
        case 1:
            boot.mode = Mode::TwoWay;
            boot.gametype = Gametype::infinite;
            break;
        case 2:
            boot.mode = Mode::OneWay;
            boot.gametype = Gametype::freeMode;
            break;
        // Another index leaves Splash untouched. If it has no button either, the highlight throws
        // and the catch below logs it.
        default: break;
    }
    try {
        CurrentModeButton();
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

void MainMenuScript::EndlessBackButton() {
    show(ModePanel, true);
    show(EndlessTrackPanel, false);
}

void MainMenuScript::EndlessContinueButton() {
    show(EnvironmentSelectionPanel, true);
    show(EndlessTrackPanel, false);
    wired(chapterSelection, "chapterSelection").CurrentChapter = 0;
    CurrentEnvButton();
}

void MainMenuScript::EndlessEnvBackButton() {
    show(EnvironmentSelectionPanel, false);
    show(EndlessTrackPanel, true);
}

void MainMenuScript::OnEnvSelect(int i) {
    wired(chapterSelection, "chapterSelection").CurrentChapter = i;
    // The choice goes to two places: CurrentChapter, and environmentNumber, from which
    // CurrentEnvButton draws the highlight.
    wired(endlessSelection, "endlessSelection").environmentNumber = i;
    CurrentEnvButton();
    // Choosing an environment starts the run at once. The game type is not touched here, so it
    // stays as the mode buttons left it.
    startLoading(kRunLoadFill);
}

// --- Challenges ---

void MainMenuScript::OnChallengeSelect(int i) {
    wired(challengeSelection, "challengeSelection").CurrentChallenge = i;
    CurrentChallengeButton();
    // As with environments, the tap is also the start. The longer bar leaves the new highlight in
    // place for 2.5 seconds before loading begins.
    startLoading(kRunLoadFill);
}

void MainMenuScript::CurrentModeButton() {
    highlight(Endless_Button, wired(endlessSelection, "endlessSelection").modeNumber, true);
}

void MainMenuScript::CurrentEnvButton() {
    highlight(Env_Buttons, wired(endlessSelection, "endlessSelection").environmentNumber, false);
}

void MainMenuScript::CurrentChallengeButton() {
    highlight(Challenge_Buttons, wired(challengeSelection, "challengeSelection").CurrentChallenge, false);
}

// --- Store ---

void MainMenuScript::ShopButton() {
    show(AdLoadingPanel, false);
    show(StorePanel, true);
    // The garage panel is left out of these closings: ShopCancelButton checks whether it is still
    // open to decide if the home panel should return.
    show(MainMenuPanel, false);
    show(ExitPanel, false);
    show(SettingPanel, false);
    show(ModePanel, false);
}

void MainMenuScript::ShopPanel() {
    // Hides the icon and locks its button. backbtn() undoes both, so the two belong together.
    show(StoreIcon, false);
    storButton->interactable = false;
}

void MainMenuScript::backbtn() {
    show(StoreIcon, true);
    storButton->interactable = true;
}

void MainMenuScript::ShopCancelButton() {
    show(StorePanel, false);
    // A purchase short of coins opens the store over the garage: closing it goes back there.
    if (!shown(CarSelectionPanel)) show(MainMenuPanel, true);
}

void MainMenuScript::storeIconPulse(bool on) {
    if (!StoreIcon) return;
    TweenManager& tweens = gameObject().engine().tweens();
    // The running pulse must end before another begins, or two endless tweens would write the same
    // scale.
    tweens.kill(storeIconTween_);
    storeIconTween_ = {};
    Transform& icon = StoreIcon->transform();
    // A killed tween can leave the icon anywhere between 1 and 1.15, so its size is put back even
    // when the pulse is only being switched off.
    icon.setLocalScale(glm::vec3(1.f));
    if (!on) return;
    Transform* t = &icon;
    storeIconTween_ = tweens.value(1.f, 1.15f, 0.6f, [t](float s) { t->setLocalScale(glm::vec3(s)); })
                          .loops(-1)
                          .ease(Ease::InOutSine)
                          .realTime()
                          .target(StoreIcon->id());
}

// --- Leaving the game ---

void MainMenuScript::ExitButton() {
    Splash& boot = Splash::Instance();
    // The first request shows the question after a second and sets the flag. Later ones show it at
    // once and count towards exitCounter, which the first does not.
    if (boot.firstExit) {
        firstexitad();
        invoke("exitCounter", 0.f);
    } else {
        invoke("firstexitad", 1.f);
        boot.firstExit = true;
    }
}

void MainMenuScript::firstexitad() {
    // The question can come over another screen: Back is heard on the mode and level lists, and
    // the first request answers a second late, when the player may have gone on to the garage.
    if (!shown(ExitPanel)) exitHidHome_ = shown(MainMenuPanel);
    // The home panel's state has to be noted before these two lines, which hide it. A repeated
    // request keeps the earlier note, because by then the question itself has hidden the panel.
    show(ExitPanel, true);
    show(MainMenuPanel, false);
}

void MainMenuScript::exitCounter() {
    ++quitCount;
    // Counting from 0, calls one to three only raise the count. The fourth shows the panel and
    // starts the count again.
    if (quitCount > 3) {
        show(AdLoadingPanel, true);
        quitCount = 0;
    }
}

void MainMenuScript::ExitGameButton() {
    Device::current().quit();
    GarageCounter();
}

void MainMenuScript::ExitCancelButton() {
    show(ExitPanel, false);
    // Back to the screen the question covered, not the home panel stacked over it.
    if (exitHidHome_) show(MainMenuPanel, true);
    // Cleared so that the note serves one question only. The next one takes its own.
    exitHidHome_ = false;
}

void MainMenuScript::GarageCounter() {
    Prefs& p = Prefs::current();
    p.setInt("GarageCount", garageCount);
    p.save();
}

void MainMenuScript::HideAdLoadingScreen() { show(Loading_Ad_Panel, false); }

// --- Links ---

void MainMenuScript::MoreGames() { openLink(links.makerGames); }
void MainMenuScript::RateUsButton() { openLink(links.storePage); }
void MainMenuScript::PrivacyPolicy() { openLink(links.privacyPage); }
void MainMenuScript::FeaturedGame() { openLink(links.featuredGame); }
void MainMenuScript::Youtube() { openLink(links.social.youtube); }
void MainMenuScript::Facebook() { openLink(links.social.facebook); }
void MainMenuScript::Instagram() { openLink(links.social.instagram); }
void MainMenuScript::Twitter() { openLink(links.social.twitter); }

// --- Settings ---

void MainMenuScript::SettingButton() {
    // Fills the sliders before the panel becomes visible, so it opens with the stored values or,
    // on first use, the reset ones.
    SettingStart();
    show(SettingPanel, true);
    show(MainMenuPanel, false);
    // The store button and its pulse rest while the settings are open. SettingCloseButton turns
    // both on again, and SaveSettings does so by calling it.
    storButton->interactable = false;
    storeIconPulse(false);
    Music->setValue(Prefs::current().getFloat("Music"));
}

void MainMenuScript::SettingCloseButton() {
    show(SettingPanel, false);
    show(MainMenuPanel, true);
    storButton->interactable = true;
    storeIconPulse(true);
}

void MainMenuScript::SaveSettings() {
    settings::storeSliders(*SFX, *Music, *Nos, *Pickups);
    SettingCloseButton();
}

void MainMenuScript::StoreButtonSettingPanel() {
    show(StorePanel, true);
    show(SettingPanel, false);
}

void MainMenuScript::ControlSet(int i) { settings::selectControl(ControlButtons, i); }

void MainMenuScript::SetMusic() {
    // One slider drives both the music source and the listener's volume. The value is stored on
    // each call, without waiting for SaveSettings.
    BGMusic->setVolume(Music->value());
    Prefs& p = Prefs::current();
    p.setFloat("Music", Music->value());
    AudioListener::setVolume(p.getFloat("Music"));
}

void MainMenuScript::SetSFX() {
    SFXSOund->setVolume(SFX->value());
    Prefs::current().setFloat("Sound", SFX->value());
}

void MainMenuScript::NosControl() {
    // With isGameplay off, moving the slider stores nothing here. SaveSettings hands its value on
    // with the others. PickUpControl follows the same rule.
    if (isGameplay) Prefs::current().setFloat("Nos", Nos->value());
}

void MainMenuScript::PickUpControl() {
    if (isGameplay) Prefs::current().setFloat("pickups", Pickups->value());
}

void MainMenuScript::ResetButton() { settings::reset(*SFX, *Music, *Nos, *Pickups, *BGMusic, *SFXSOund); }

// Runs at the menu's first start on a device, where it applies the reset values, and as the
// settings panel opens, where it shows what is stored (dropping slider moves closed unsaved).
void MainMenuScript::SettingStart() {
    // The control choice is shown again on both paths, since it comes from GameStats and not from
    // the sliders.
    ControlSet(GameStats::ControlSelection());
    Prefs& p = Prefs::current();
    if (p.getInt("firstopen", 0) != 0) {
        settings::loadSliders(*SFX, *Music, *Nos, *Pickups);
    } else {
        ResetButton();
        // Written after the reset, so a reset that throws is tried again next time.
        p.setInt("firstopen", 1);
    }
}

// --- The home view's car display ---

void MainMenuScript::ShowCarModel() {
    try {
        show(carObject, true);
        // Browsing starts from the car in play, so an arrow position left from before is dropped
        // each time the menu is enabled.
        counter = GameStats::CurrentCar();
        showBrowsedCar(true);
        // The chosen car may be another than the one the arrows were last left on.
        NextButton->interactable = true;
        PreviousButton->interactable = true;
        updateCarArrows();
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

void MainMenuScript::showBrowsedCar(bool moveToSpawner) {
    // Everything is hidden first, so the caller need not know which car was showing. Cars and
    // specification cards share one index and must be listed in the same order.
    for (const Handle<GameObject>& c : PlayerCars) show(c, false);
    for (const Handle<GameObject>& s : specifications) show(s, false);
    const auto k = static_cast<std::size_t>(counter);
    // A counter past the list throws here with the cars already hidden. ShowCarModel and browseCar
    // both catch and log it.
    GameObject& car = *PlayerCars.at(k);
    car.setActive(true);
    if (moveToSpawner) car.transform().setPosition(carspawner->transform().position());
    show(specifications.at(k), true);
}

void MainMenuScript::NextBtn() { browseCar(+1); }
void MainMenuScript::PreviousBtn() { browseCar(-1); }

void MainMenuScript::browseCar(int step) {
    try {
        const int last = static_cast<int>(PlayerCars.size()) - 1;
        // With five cars, last is 4: a step of +1 from 3 moves to 4, and from 4 it only refreshes
        // the arrows. Browsing changes counter alone, so the car in play stays as stored in
        // GameStats.
        if (step > 0 ? counter < last : counter > 0) {
            counter += step;
            showBrowsedCar(true);
            NextButton->interactable = true;
            PreviousButton->interactable = true;
        }
        updateCarArrows();
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Failed in garage");
    }
}

// The arrows stop at both ends.
void MainMenuScript::updateCarArrows() {
    const int last = static_cast<int>(PlayerCars.size()) - 1;
    // Between the ends neither block runs and the arrows keep their state, which is why callers
    // switch both on beforehand.
    if (counter <= 0) {
        PreviousButton->interactable = false;
        NextButton->interactable = true;
    }
    if (counter >= last) {
        NextButton->interactable = false;
        PreviousButton->interactable = true;
    }
}

// --- Coin videos ---

void MainMenuScript::RewardedAd500Coins() {
    VorpexAdController::Instance->Option = 5;
    VorpexAdController::Instance->ShowRewardAd();
}

void MainMenuScript::RewardedAd300Coins() {
    VorpexAdController::Instance->Option = 7;
    VorpexAdController::Instance->ShowRewardAd();
}

// The amounts are not the ones in the names: 1000 for code 5, 2000 for code 7. The coin text
// catches up at its next refresh.
void MainMenuScript::AfterRewardfor5() {
    GameStats::addCoins(1000);
    show(rewrad_panel_1000, true);
}

void MainMenuScript::AfterRewardfor7() {
    GameStats::addCoins(2000);
    show(reward_panel_2000, true);
}

void MainMenuScript::listReferences(ReferenceList& refs) const {
    // The names are labels for the listed references. The two sprites are passed as set or not
    // set, through empty(), instead of as handles. A new reference member has to be added here to
    // be listed.
    refs("missionSelection", missionSelection)("challengeSelection", challengeSelection)
        ("chapterSelection", chapterSelection)("endlessSelection", endlessSelection)
        ("MainMenuPanel", MainMenuPanel)("CarSelectionPanel", CarSelectionPanel)("ModePanel", ModePanel)
        ("MissionLevelsPanel", MissionLevelsPanel)("ChallangeLevelsPanel", ChallangeLevelsPanel)
        ("EndlessTrackPanel", EndlessTrackPanel)("EnvironmentSelectionPanel", EnvironmentSelectionPanel)
        ("SettingPanel", SettingPanel)("StorePanel", StorePanel)("LoadingPanel", LoadingPanel)
        ("AdLoadingPanel", AdLoadingPanel)("Loading_Ad_Panel", Loading_Ad_Panel)("ExitPanel", ExitPanel)
        ("rewrad_panel_1000", rewrad_panel_1000)("reward_panel_2000", reward_panel_2000)
        ("levelbtn", levelbtn)("lvlimage", lvlimage)("lockimg", lockimg)
        ("whiteimg", !whiteimg.empty())("yellowimg", !yellowimg.empty())
        ("Endless_Button", Endless_Button)("Env_Buttons", Env_Buttons)("Challenge_Buttons", Challenge_Buttons)
        ("filler", filler)("coinsText", coinsText)("storButton", storButton)("StoreIcon", StoreIcon)
        ("MenuCamera", MenuCamera)("GarageCamera", GarageCamera)
        ("PlayerCars", PlayerCars)("specifications", specifications)("carspawner", carspawner)
        ("carObject", carObject)("NextButton", NextButton)("PreviousButton", PreviousButton)
        ("Music", Music)("SFX", SFX)("Nos", Nos)("Pickups", Pickups)("BGMusic", BGMusic)("SFXSOund", SFXSOund)
        ("ControlButtons", ControlButtons);
}

}  // namespace rb::game
