/*
 * Takes the ad network from start-up to a granted reward. The registered controller waits briefly,
 * initialises the network and, once success is reported, requests the banner, the rewarded video
 * and the interstitial in separate frames. An earned reward travels from the show listener through
 * a real-time wait to DelayRewarded(), which picks the receiver by `Option`. The network pointer
 * is static, so it is shared by whichever controller is alive. The last function builds the
 * network that the settings select.
 */
#include "game/ads/vorpex_ad_controller.h"

#include "game/menus/car_specification.h"
#include "game/menus/main_menu_script.h"

#include <exception>
#include <string>

#include "game/audio/sounds_manager.h"
#include "game/profile/game_stats.h"
#include "game/profile/settings.h"
#include "game/run/game_manager.h"
#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "platform/adnet/test_ad_network.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/store/prefs.h"

namespace rb::game {

namespace {

// Built on first use and kept until the process ends, so network() can hand out a reference even
// before setNetwork() has been called.
AbsentAdNetwork& absentNetwork() {
    static AbsentAdNetwork absent;
    return absent;
}

// Listeners for everything but the earned reward only write their line.
std::function<void()> logs(const char* text) {
    // The closure keeps only the pointer, so the text must outlive the listener; the callers here
    // pass string literals.
    return [text] { Log::info(text); };
}
// The closure owns both strings. With the prefix "The reward ad load error:" and the separator
// ":", code 3 with message "no fill" is logged as "The reward ad load error:3:no fill".
std::function<void(int, const std::string&)> logsError(std::string prefix, std::string separator) {
    return [prefix = std::move(prefix), separator = std::move(separator)](int code,
                                                                          const std::string& msg) {
        Log::info(prefix + std::to_string(code) + separator + msg);
    };
}

}  // namespace

void VorpexAdController::setNetwork(AdNetwork* network) { network_ = network; }

AdNetwork& VorpexAdController::network() { return network_ ? *network_ : absentNetwork(); }

// invoke() is given its target as a string, so the names bound here must match the ones used in
// start() and onInitStateChanged().
VorpexAdController::VorpexAdController() {
    bind("InitSdk", &VorpexAdController::InitSdk);
    bind("Init", &VorpexAdController::Init);
    bind("DelayRewarded", &VorpexAdController::DelayRewarded);
}

void VorpexAdController::awake() {
    // Each load of the scene that holds a controller applies the stored volume again, also
    // through the copy that is about to go.
    bool keep = true;
    // With no controller registered, this one takes the place; if another holds it, this one's
    // whole game object goes. A controller that is already registered passes both tests and is
    // kept.
    if (!Instance) {
        Instance = this;
    } else if (Instance.get() != this) {
        rb::destroy(gameObject());
        keep = false;
    }
    if (keep) rb::dontDestroyOnLoad(gameObject());
    AudioListener::setVolume(Prefs::current().getFloat("Music", 0.195f));
}

void VorpexAdController::start() {
    // Only the registered controller schedules the initialisation, so a duplicate that still gets
    // here does not start the network a second time.
    if (Instance.get() != this) return;
    invoke("InitSdk", kInitDelay);
}

// A duplicate must not pump: the network is shared, and two controllers alive in one frame would
// otherwise pump it twice.
void VorpexAdController::update() {
    // The network's events reach the handlers here, on the main loop.
    if (Instance.get() == this) network().pump();
}

void VorpexAdController::InitSdk() {
    try {
        // The network lives as long as the process and can outlast this component. The listener
        // therefore holds a handle instead of `this`, and a report that comes after the controller
        // is gone is dropped.
        Handle<VorpexAdController> self(this);
        // Registered before initialize(), so that a report made during that call already finds its
        // listener.
        network().setInitListener({[self](int code, const std::string& message) {
            if (auto* c = self.get()) c->onInitStateChanged(code, message);
        }});
        network().initialize("release", true);
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

// Only a success moves the sequence on, by scheduling Init() after kLoadDelay. The other known
// codes just add a log line, and an unknown code leaves nothing but the general line above the
// switch.
void VorpexAdController::onInitStateChanged(int code, const std::string& message) {
    Log::error("Code is :" + std::to_string(code) + "Message is:" + message);
    switch (code) {
        case kAdInitSucceeded:
            Log::error("Initialization succeeded..............................");
            invoke("Init", kLoadDelay);
            break;
        case kAdInitInProgress:
            Log::error("Initialization In Process..............................");
            break;
        case kAdInitNotCalled:
            Log::error("Initialization is not call..............................");
            break;
        case kAdInitFailed:
            Log::error("Initialization is not  fail..............................");
            break;
        default:
            break;
    }
}

void VorpexAdController::Init() { startRoutine(InitializeFullScreenAds()); }

// Each wait for the end of the frame puts the next request into a later frame, so the three loads
// do not start together. The routine does not wait for a load to finish; the outcomes reach the
// listeners.
Routine VorpexAdController::InitializeFullScreenAds() {
    co_await endOfFrame();
    LoadBanner();
    co_await endOfFrame();
    LoadRewardAd();
    co_await endOfFrame();
    LoadInterstitial();
}

void VorpexAdController::LoadBanner() {
    // The configuration is handed over even when the network is not initialised yet; only the load
    // depends on that check.
    network().configureBanner(kBanner);
    if (!network().isInitialized()) return;
    network().loadBanner({logs("AdLoaded"),
                          logsError("The banner show error, the error code = ", ",error message = "),
                          logs("AdOpened"), logs("AdClosed"), logs("AdImpression")});
}

void VorpexAdController::LoadInterstitial() {
    // An interstitial that is ready is kept for the next show, and no second one is requested.
    if (network().isInterstitialReady()) {
        Log::info("The interstitial ad has loaded.");
        return;
    }
    network().loadInterstitial(
        {logs("The interstitial ad is loaded."), logsError("The interstitial ad load error:", ":")});
}

// Without a ready interstitial the call has no effect: it neither requests one nor remembers that
// one was wanted.
void VorpexAdController::ShowInterstitial() {
    if (!network().isInterstitialReady()) return;
    // The last entry is the earned-reward listener, which ShowRewardAd() fills; an interstitial
    // earns nothing, so it stays empty.
    network().showInterstitial({logs("The interstitial ad is shown."),
                                logs("The interstitial ad clicked."),
                                logs("The interstitial ad impression."),
                                logs("The interstitial ad closed."),
                                logsError("The interstitial ad show error:", ":"), nullptr});
}

void VorpexAdController::LoadRewardAd() {
    if (network().isRewardedReady()) {
        Log::info("The reward ad has loaded.");
        return;
    }
    Log::error("Init reward...................");
    network().loadRewarded(
        {logs("The reward ad is loaded."), logsError("The reward ad load error:", ":")});
}

// Shows a ready video, whose last listener leads to the reward. If none is ready, it only requests
// one: the video does not start by itself once loaded, so the player has to ask again.
void VorpexAdController::ShowRewardAd() {
    if (network().isRewardedReady()) {
        Handle<VorpexAdController> self(this);
        network().showRewarded({logs("The reward ad shown."), logs("The reward ad is shown."),
                                logs("The reward ad impression."), logs("The reward ad closed."),
                                logsError("The reward ad show error:", ":"), [self] {
                                    if (auto* c = self.get()) c->OnRewardedVideoComplete();
                                }});
        return;
    }
    LoadRewardAd();
    Log::info("The reward ad has not been loaded.");
}

// The pending flag goes up before the routine starts, so rewardPending() is true for the whole
// wait. The click counter is pulled back to 1 at most: 4 becomes 1, while 0 and 1 stay.
void VorpexAdController::OnRewardedVideoComplete() {
    // Real time: the revive offer freezes the game clock while the video plays.
    rewardPending_ = true;
    startRoutine(delayRewardedRealTime());
    if (AdsCounter > 1) AdsCounter = 1;
}

Routine VorpexAdController::delayRewardedRealTime() {
    co_await realSeconds(kRewardDelay);
    DelayRewarded();
}

// `Option` is read now, after the wait, so a code written in the meantime decides who gets the
// reward. The pending flag is cleared first, so an exception from a receiver cannot leave it set.
void VorpexAdController::DelayRewarded() {
    rewardPending_ = false;
    Log::error("The reward ad earned.......");
    try {
        switch (Option) {
            case 1:
                GameRewardStats::instance->Double_Reward_fun();
                GameRewardStats::instance->reward_panel->setActive(true);
                break;
            case 2:
                LevelFailScript::instance->AfterReward();
                break;
            case 4:
                // Counted whether or not a car card is there to hear about it.
                CarSpecification::car_count = GameStats::saturatedAdd(CarSpecification::car_count, 1);
                // Invoked after the count has gone up, so listeners that read car_count see the
                // new total.
                if (CarSpecification::FreeReward.count() > 0) CarSpecification::FreeReward.invoke();
                break;
            case 5:
                MainMenuScript::instance->AfterRewardfor5();
                break;
            case 7:
                MainMenuScript::instance->AfterRewardfor7();
                break;
            case 8:
                ResumeforRevuve();
                break;
            // A code without a case, such as 0, 3 or 6, grants nothing.
            default:
                break;
        }
    } catch (const std::exception& e) {
        Log::error(e.what());
    }
}

// Leads from the finished video back to the run: first the panels, then the sound, then the clock.
// An exception skips the steps after it and is logged. At the final time scale, ten real seconds
// move the game clock by only 0.001 seconds.
void VorpexAdController::ResumeforRevuve() {
    try {
        if (auto* gm = GameManager::instance.get()) {
            gm->ReviveReward_Panel->setActive(false);
            gm->ResumeCounter->setActive(true);
            gm->AllgamePlayBtns->setActive(false);
        }
        // The sound comes back, unless the player has left the window meanwhile: then it comes
        // back with the focus.
        AudioListener::setPause(!Input::hasFocus());
        GameManager::instance->EngineSource->unPause();
        SoundsManager::instance->audioSource->setMute(false);
        SoundsManager::instance->boosterSource->unPause();
        // Not 0: the run stays frozen while the resume countdown plays.
        Time::setTimeScale(0.0001f);
    } catch (const std::exception& e) {
        Log::error(std::string(e.what()) + "Reward not Assigned");
    }
}

// The caller owns the result. setNetwork() stores a bare pointer, so the object has to stay alive
// for as long as it is registered there.
std::unique_ptr<AdNetwork> makeAdNetwork(const Settings& settings) {
    if (settings.adNetwork == AdNetworkKind::Absent) return std::make_unique<AbsentAdNetwork>();
    TestAdNetworkConfig config;
    config.fill = settings.testNetwork.fill;
    config.loadDelaySeconds = settings.testNetwork.loadDelaySeconds;
    config.videoLengthSeconds = settings.testNetwork.videoLengthSeconds;
    config.reloadAfterShow = settings.testNetwork.reloadAfterShow;
    // Translates the settings' enum into the test network's own one, name by name; a new failure
    // kind needs a case here, or the config keeps its default.
    switch (settings.testNetwork.failure) {
        case TestAdFailure::None: config.failure = TestAdNetworkConfig::Failure::None; break;
        case TestAdFailure::Load: config.failure = TestAdNetworkConfig::Failure::Load; break;
        case TestAdFailure::Show: config.failure = TestAdNetworkConfig::Failure::Show; break;
    }
    return std::make_unique<TestAdNetwork>(config);
}

}  // namespace rb::game
