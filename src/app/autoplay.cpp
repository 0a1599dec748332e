#include "app/autoplay.h"

#include <cmath>
#include <variant>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/button_locator.h"
#include "game/ads/vorpex_ad_controller.h"
#include "game/menus/car_selection.h"
#include "game/menus/car_specification.h"
#include "game/menus/main_menu_script.h"
#include "game/profile/catalogue.h"
#include "game/road/traffic_car.h"
#include "game/road/traffic_pooling.h"
#include "game/run/game_reward_stats.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/run/game_manager.h"
#include "game/vehicle/my_player.h"
#include "platform/adnet/test_ad_network.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/prefs.h"
#include "platform/ui/button.h"
#include "scenes/scene_list.h"

namespace rb::app {

using game::CarSelection;
using game::CarSpecification;
using game::GameManager;
using game::MainMenuScript;
using game::MyPlayer;
using game::Splash;

std::optional<AutoplayPlan> AutoplayPlan::parse(const std::string& text) {
    AutoplayPlan p;
    p.text = text;
    auto indexAfter = [&](const std::string& prefix) -> std::optional<int> {
        if (text.rfind(prefix, 0) != 0) return std::nullopt;
        const std::string digits = text.substr(prefix.size());
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(digits);
    };
    if (auto n = indexAfter("mission:")) {
        p.kind = AutoplayPlan::Kind::Mission;
        p.index = *n;
    } else if (auto g = indexAfter("garage:")) {
        p.kind = AutoplayPlan::Kind::Garage;
        p.index = *g;
    } else if (auto c = indexAfter("challenge:")) {
        p.kind = AutoplayPlan::Kind::Challenge;
        p.index = *c;
    } else if (text == "endless-oneway") {
        p.kind = AutoplayPlan::Kind::EndlessOneWay;
    } else if (text == "endless-twoway") {
        p.kind = AutoplayPlan::Kind::EndlessTwoWay;
    } else if (text == "free") {
        p.kind = AutoplayPlan::Kind::Free;
    } else {
        return std::nullopt;
    }
    return p;
}

Autoplay::Autoplay(Engine& engine, game::GameData& data, AutoplayPlan plan, BotStyle style)
    : engine_(engine), data_(data), plan_(std::move(plan)), style_(style) {}

void Autoplay::drive() {
    if (release_) {
        Input::touchUp(MenuWalk::kFinger, *release_);
        release_.reset();
    }
    // Without a bot the run's ads are the player's to close, as the driving is.
    const bool ownsRun = style_ != BotStyle::None || (stage_ != Stage::Briefing && stage_ != Stage::Driving &&
                                                       stage_ != Stage::Result && stage_ != Stage::Done);
    if (testAds_ && ownsRun && closeFinishedTestAd()) return;
    switch (stage_) {
        case Stage::WaitForMenu: {
            // The boot scene runs as for a player; the walk starts once the home panel is up.
            MainMenuScript* menu = MainMenuScript::instance.get();
            if (engine_.activeScene().name() == scenes::kMenuScene && menu && menu->started() &&
                menu->MainMenuPanel && menu->MainMenuPanel->activeInHierarchy()) {
                Log::info("Autoplay: " + plan_.text);
                planMenu();
                stage_ = Stage::Menu;
            }
            break;
        }
        case Stage::Menu:
            walk_.step(Time::unscaledTimePrecise());
            if (walk_.failure()) {
                stage_ = Stage::Done;
            } else if (walk_.idle()) {
                stage_ = plan_.kind == AutoplayPlan::Kind::Garage ? Stage::Done : Stage::WaitForRun;
            }
            break;
        case Stage::WaitForRun:
            if (engine_.activeScene().name() == scenes::kGameplayScene && GameManager::instance &&
                GameManager::instance->started()) {
                stage_ = Stage::Briefing;
                briefingSince_ = Time::unscaledTimePrecise();
                runStart_ = Time::timePrecise();
                coinsBefore_ = game::GameStats::CoinCount();
                coinsRead_ = true;
            }
            break;
        case Stage::Briefing: {
            GameManager& gm = *GameManager::instance;
            if (gm.levelDescription && gm.levelDescription->activeInHierarchy()) {
                // A moment to read it, as a player would, then the start button.
                if (Time::unscaledTimePrecise() - briefingSince_ >= 0.5) press("LvlDesSkipCallback");
            } else if (gm.isGamePlayStart) {
                stage_ = Stage::Driving;
                static const char* kSchemes[] = {"automatic race", "button", "tilt"};
                const int scheme = game::GameStats::ControlSelection();
                if (style_ != BotStyle::None && scheme >= 0 && scheme < 3)
                    Log::info(std::string("Autoplay: steering with the ") + kSchemes[scheme] + " controls");
            }
            break;
        }
        case Stage::Driving:
            if (style_ != BotStyle::None) steer();
            break;
        case Stage::Result: onResultPanel(); break;
        case Stage::Done: break;
    }
}

namespace {

bool shown(const Handle<GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void Autoplay::planMenu() {
    MenuWalk& w = walk_;
    switch (plan_.kind) {
        case AutoplayPlan::Kind::Mission: {
            // The first two play presses on a device go straight into the current mission: the
            // bot takes that way when it leads where it wants to go.
            const int presses = Prefs::current().getInt("Initt", 0);
            if (presses < 2 && game::GameStats::CurrentLevel() == plan_.index) {
                w.press("MainMenuPanel/PlayBtnClick");
                return;
            }
            toModePanel();
            w.press("ModePanel/CareerModeButton");
            w.wait(1.5);  // the list scrolls to the current mission first
            w.then([this] { chooseMission(); });
            break;
        }
        case AutoplayPlan::Kind::Challenge:
            toModePanel();
            w.press("ModePanel/ChallangeModeButton");
            w.press("OnChallengeSelect_" + std::to_string(plan_.index));
            break;
        case AutoplayPlan::Kind::EndlessOneWay:
        case AutoplayPlan::Kind::EndlessTwoWay:
        case AutoplayPlan::Kind::Free: {
            const int sub = plan_.kind == AutoplayPlan::Kind::EndlessOneWay ? 0
                            : plan_.kind == AutoplayPlan::Kind::EndlessTwoWay ? 1
                                                                              : 2;
            toModePanel();
            w.press("ModePanel/EndlessModeButton");
            w.press("OnModeSelect_" + std::to_string(sub));
            w.press("EndlessContinueButton");
            w.press("OnEnvSelect_0");
            break;
        }
        case AutoplayPlan::Kind::Garage:
            w.press("MainMenuPanel/GarageBtn");
            w.waitUntil([] { return CarSelection::Instance && shown(CarSelection::Instance->carObject); }, "the garage");
            w.then([this] { browseGarage(); });
            break;
    }
}

// From the third play press on, play opens the mode panel; before that the way there is the
// garage's select button under the car already chosen.
void Autoplay::toModePanel() {
    MenuWalk& w = walk_;
    if (Prefs::current().getInt("Initt", 0) >= 2) {
        w.press("MainMenuPanel/PlayBtnClick");
    } else {
        w.press("MainMenuPanel/GarageBtn");
        w.then([this] { walk_.press("Spec_" + std::to_string(game::GameStats::CurrentCar()) + "/Card/PlayBtnClick"); });
    }
    w.waitUntil([] { return MainMenuScript::instance && shown(MainMenuScript::instance->ModePanel); }, "the mode panel");
}

void Autoplay::chooseMission() {
    const std::string level = "OnMissionSelect_" + std::to_string(plan_.index);
    Button* b = findButton(level);
    if (!b) return walk_.fail("the mission list has no " + level);
    if (!b->interactable) {
        const int open = game::GameStats::ChallengeLevelLock();
        return walk_.fail(fmt::format("mission {} is locked; the open missions are 0 to {}", plan_.index, open));
    }
    const int n = plan_.index;
    walk_.bringIntoView(level);
    walk_.press(level);
    walk_.waitUntil([this, n] { return data_.catalogue.missionSelection.CurrentMission == n; }, "the mission's selection");
    walk_.press("MissionLevelsPanel/NextScene");
}

void Autoplay::browseGarage() {
    CarSelection& garage = *CarSelection::Instance;
    const int at = garage.counter;
    if (at == plan_.index) return atGarageCar();
    walk_.press(at < plan_.index ? "CarSelectionPanel/NextBtn" : "CarSelectionPanel/PreviousBtn");
    walk_.waitUntil([at] { return CarSelection::Instance && CarSelection::Instance->counter != at; }, "the next car");
    walk_.then([this] { browseGarage(); });
}

// At the car: choose it when owned, buy it when the balance allows, else watch its videos when
// the network has them; with neither, the buy button shows the player what is missing.
void Autoplay::atGarageCar() {
    const int n = plan_.index;
    const std::string card = "Spec_" + std::to_string(n) + "/Card/";
    if (CarSpecification::owned(n)) {
        if (garageOutcome_ == "none") garageOutcome_ = "owned";
        return chooseGarageCar();
    }
    const game::CarRecord& car = data_.catalogue.cars.at(static_cast<std::size_t>(n));
    const bool gems = car.currency == game::Currency::Gems;
    const int balance = gems ? game::GameStats::GemsCount() : game::GameStats::CoinCount();
    if (balance >= car.price) {
        garageOutcome_ = "bought";
        walk_.press(card + "PurchaseWithCoins");
        walk_.waitUntil([n] { return CarSpecification::owned(n); }, "the purchase");
        walk_.then([this] { chooseGarageCar(); });
        return;
    }
    // The controller asked for a video at start; give it a moment to arrive.
    walk_.waitUntil([] { return game::VorpexAdController::network().isRewardedReady(); }, "a car video", 3.0, [this, card, gems] {
        garageOutcome_ = gems ? "not-enough-gems" : "not-enough-coins";
        walk_.press(card + "PurchaseWithCoins");
        walk_.wait(0.5);
    });
    walk_.then([this] {
        if (game::VorpexAdController::network().isRewardedReady()) watchCarVideos();
    });
}

void Autoplay::watchCarVideos() {
    const int n = plan_.index;
    const std::string card = "Spec_" + std::to_string(n) + "/Card/";
    garageOutcome_ = "videos";
    if (CarSpecification::owned(n)) return chooseGarageCar();
    const int counted = Prefs::current().getInt(CarSpecification::counterKey(n), 0);
    auto& net = game::VorpexAdController::network();
    if (!net.isRewardedReady()) {
        // A press with no video asks the network for one; then wait for it to come.
        walk_.press(card + "ClickRewaredvideoForCar");
        walk_.waitUntil([&net] { return net.isRewardedReady(); }, "the next car video", 15.0, [this] {
            garageOutcome_ = "no-video";
        });
        walk_.then([this] {
            if (garageOutcome_ == "videos") watchCarVideos();
        });
        return;
    }
    walk_.press(card + "ClickRewaredvideoForCar");
    walk_.waitUntil(
        [n, counted] {
            return CarSpecification::owned(n) || Prefs::current().getInt(CarSpecification::counterKey(n), 0) != counted;
        },
        "the car video's reward", 60.0);
    walk_.then([this] {
        ++garageVideos_;
        watchCarVideos();
    });
}

void Autoplay::chooseGarageCar() {
    const std::string card = "Spec_" + std::to_string(plan_.index) + "/Card/";
    if (CarSelection* garage = CarSelection::Instance.get(); garage && shown(garage->reward_panel))
        walk_.press("reward_panel/RewardGotIt");
    walk_.press(card + "PlayBtnClick");
    walk_.waitUntil([] { return MainMenuScript::instance && shown(MainMenuScript::instance->ModePanel); }, "the mode panel");
}

bool Autoplay::closeFinishedTestAd() {
    const std::optional<TestAdNetwork::ShownAd> ad = testAds_->shownAd();
    if (!ad) {
        adClosePressed_ = false;
        return false;
    }
    // Nothing else can be pressed under the ad; the close waits for the whole video, and one
    // press does it (the ad goes once the finger lifts).
    if (ad->remainingSeconds <= 0 && !adClosePressed_) {
        Log::info("Autoplay: press TestAdClose");
        press("TestAdClose");
        adClosePressed_ = true;
    }
    return true;
}

void Autoplay::press(std::string_view button) {
    if (release_) return;
    auto where = locateButton(button);
    if (auto* problem = std::get_if<std::string>(&where)) {
        Log::error("Autoplay: " + *problem);
        return;
    }
    const glm::vec2 p = std::get<glm::vec2>(where);
    Input::touchDown(MenuWalk::kFinger, p);
    release_ = p;
    lastPress_ = Time::unscaledTimePrecise();
}

// Looks at the road as a player would see it (where the traffic is and how fast it moves) and
// answers with the arrow keys and the on-screen nitro button; it never touches game state.
void Autoplay::steer() {
    MyPlayer* player = MyPlayer::Instance.get();
    GameManager* gm = GameManager::instance.get();
    if (!player || !gm || !player->playerBody) return;
    const int scheme = game::GameStats::ControlSelection();
    Input::setAccelerationX(0.f);
    if (gm->isMsgCallOff) {
        // Past the finish line: brake hard and pull over to the side, as a driver would.
        Input::setKey(Key::Up, false);
        Input::setKey(Key::Down, true);
        Input::setKey(Key::Right, false);
        Input::setKey(Key::Left, true);
        return;
    }
    Input::setKey(Key::Up, scheme != 0);  // the automatic scheme drives itself

    // A revive offer is always taken up: the watch button shows the video when there is one. When
    // none comes the panel just waits, so after a while the bot declines, as a player would.
    if (gm->ReviveReward_Panel && gm->ReviveReward_Panel->activeInHierarchy()) {
        const double open = Time::unscaledTimePrecise() - reviveSeen_;
        if (!revivePressed_ && open >= 0.5) {
            videoReady_ = game::VorpexAdController::network().isRewardedReady();
            press("WatchAdToRevive");
            revivePressed_ = true;
        } else if (revivePressed_ && !videoReady_ && open >= 3.0) {
            press("CancelAdForRevive");
        }
        return;
    }
    revivePressed_ = false;
    reviveSeen_ = Time::unscaledTimePrecise();

    // The road as the player sees it: the pool's cars that are out on it, near enough to matter.
    BotView& view = view_;
    const glm::vec3 car = player->playerBody->transform().position();
    view.carX = car.x;
    view.carZ = car.z;
    view.speed = player->speed;
    if (view.lanes.empty()) view.lanes = data_.tuning.pools.lanes;
    view.obstacles.clear();
    if (trafficPool_.get() == nullptr) trafficPool_ = &game::Kesh_TrafficPooling::Instance();
    if (game::Kesh_TrafficPooling* pool = trafficPool_.get())
        for (const Handle<game::Kesh_TrafficCar>& h : pool->_trafficCars) {
            const game::Kesh_TrafficCar* c = h.get();  // each handle looked up once a frame
            if (!c || !c->gameObject().activeInHierarchy()) continue;
            const Rigidbody* body = c->rigid.get();
            if (!body) continue;
            const glm::vec3 p = c->transform().position();
            if (p.z > car.z - 20.f && p.z < car.z + 400.f) view.obstacles.push_back({p.x, p.z, body->velocity().z});
        }
    const int lane = chooseLane(view, style_);
    const float target = view.lanes.empty() ? 0.f : view.lanes[static_cast<std::size_t>(lane)];
    const float error = target - player->playerBody->transform().localPosition().x;
    if (scheme == 2) {
        // Tilt steers by leaning the phone, harder the further the lane.
        Input::setAccelerationX(std::abs(error) > 0.3f ? std::clamp(error / 2.f, -1.f, 1.f) : 0.f);
    } else {
        Input::setKey(Key::Left, error < -0.3f);
        Input::setKey(Key::Right, error > 0.3f);
    }

    // Nitro whenever the gauge allows it: the careful bot to gain ground, the reckless one to
    // plough through.
    static const char* kNitroButtons[] = {"autoRaceControl/Controller Buttons/BoosterBtn",
                                          "ManualControl/Controller Buttons/BoosterBtn",
                                          "tiltContrlBtn/Controller Buttons/BoosterBtn"};
    if (scheme >= 0 && scheme < 3 && !gm->isBoosterActive &&
        static_cast<std::size_t>(scheme) < gm->fillbtn.size() && gm->fillbtn[static_cast<std::size_t>(scheme)] &&
        gm->fillbtn[static_cast<std::size_t>(scheme)]->interactable &&
        gm->fillbtn[static_cast<std::size_t>(scheme)]->isActiveAndEnabled())
        press(kNitroButtons[scheme]);
}

// The run is over: read what the panel paid, take the doubling when a video can be shown (the
// careful bot), then go home.
void Autoplay::onResultPanel() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    const bool complete = gm->lvlCompletePanel && gm->lvlCompletePanel->activeInHierarchy();
    const bool failed = gm->lvlFailPanel && gm->lvlFailPanel->activeInHierarchy();
    if (!complete && !failed) return;
    GameObject& panel = complete ? *gm->lvlCompletePanel : *gm->lvlFailPanel;
    game::GameRewardStats* stats = panel.getComponent<game::GameRewardStats>();
    if (!stats || !stats->started()) return;
    const bool doubled = stats->doublereward > 0.f;
    coinsPaid_ = game::GameStats::saturatedAdd(0, game::GameStats::wholeCoins(doubled ? stats->doublereward : stats->totalcoin));
    levelReward_ = static_cast<int>(stats->levelAward);
    timeBonus_ = static_cast<int>(stats->timereward);
    paidSeen_ = true;
    const double waited = Time::unscaledTimePrecise() - resultSince_;
    // A moment to look at the numbers, and one press at a time: a click lands a frame after its
    // release, so the panel it changes needs a little while to show it.
    if (waited < 0.5 || homePressed_ || release_ || Time::unscaledTimePrecise() - lastPress_ < 0.3) return;
    const std::string name = complete ? "lvlCompletePanel" : "lvlFailPanel";
    if (complete && style_ == BotStyle::Careful && !doublePressed_ && stats->DoubleRewardBtn &&
        stats->DoubleRewardBtn->activeInHierarchy() && game::VorpexAdController::network().isRewardedReady()) {
        press(name + "/DoubleRewardBtnClick");
        doublePressed_ = true;
        return;
    }
    // After asking for the doubling, wait for it (the video plays on real time), but not for ever.
    if (doublePressed_ && !doubled && waited < 20.0) return;
    press(name + "/GotoHomeCallBack");
    homePressed_ = true;
}

void Autoplay::observe() {
    if (stage_ == Stage::Result) {
        if (engine_.activeScene().name() == scenes::kMenuScene) stage_ = Stage::Done;
        return;
    }
    if (stage_ != Stage::Driving && stage_ != Stage::Briefing) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        // The run's scene is gone (the player left through a menu): the report is what was seen.
        if (engine_.activeScene().name() != scenes::kGameplayScene) stage_ = Stage::Done;
        return;
    }
    seen_ = {gm->distance, gm->NearToMiss, gm->playerhealthcount, gm->hitAward, gm->levelReward};
    hits_ = gm->trafficHits;  // each car that hits, also one that hits during another's slowdown
    if (MyPlayer* p = MyPlayer::Instance.get()) {
        maxSpeed_ = std::max(maxSpeed_, p->speed);
        logLane(*p);
    }
    // A granted revive video is the one thing that brings up the resume countdown.
    const bool counting = gm->ResumeCounter && gm->ResumeCounter->activeInHierarchy();
    if (counting && !wasReviveOffer_) ++revives_;
    wasReviveOffer_ = counting;
    if (gm->isBoosterActive && !wasBoosting_) ++nitroUses_;
    wasBoosting_ = gm->isBoosterActive;
    if (gm->boosterIncrement > lastGauge_ + 1.f) ++nitroPickups_;  // a pickup adds a third
    lastGauge_ = gm->boosterIncrement;
    if (stage_ == Stage::Driving && (gm->isGameOver || gm->isGameComplete)) {
        outcome_ = gm->isGameOver ? "failed" : "complete";
        for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down}) Input::setKey(k, false);
        stage_ = Stage::Result;
        resultSince_ = Time::unscaledTimePrecise();
        runEnd_ = Time::timePrecise();
    }
}

// The lane the car is nearest to, each time it changes: where a driver has steered.
void Autoplay::logLane(const MyPlayer& p) {
    const auto& lanes = data_.tuning.pools.lanes;
    if (!p.playerBody || lanes.empty()) return;
    const float x = p.playerBody->transform().localPosition().x;
    int nearest = 0;
    for (std::size_t i = 1; i < lanes.size(); ++i)
        if (std::abs(lanes[i] - x) < std::abs(lanes[static_cast<std::size_t>(nearest)] - x)) nearest = static_cast<int>(i);
    if (nearest == lane_) return;
    lane_ = nearest;
    char line[32];  // no string to build for a line the bot writes all run long
    const auto written = fmt::format_to_n(line, sizeof line, "Autoplay: lane {}", nearest);
    Log::info(std::string_view(line, written.size));
}

std::string Autoplay::garageSummary() const {
    nlohmann::ordered_json j;
    const int n = plan_.index;
    const game::CarRecord& car = data_.catalogue.cars.at(static_cast<std::size_t>(n));
    j["plan"] = plan_.text;
    j["car"] = n;
    j["name"] = car.name;
    j["price"] = car.price;
    j["currency"] = car.currency == game::Currency::Gems ? "gems" : "coins";
    j["outcome"] = garageOutcome_;
    j["videos"] = garageVideos_;
    j["coins"] = game::GameStats::CoinCount();
    j["gems"] = game::GameStats::GemsCount();
    auto owned = nlohmann::json::array();
    for (std::size_t i = 0; i < data_.catalogue.cars.size(); ++i) owned.push_back(CarSpecification::owned(static_cast<int>(i)));
    j["owned"] = owned;
    j["current_car"] = game::GameStats::CurrentCar();
    // What the garage told the player last, if anything is still open.
    std::string notice = "none";
    if (const CarSelection* garage = CarSelection::Instance.get()) {
        if (shown(garage->notEnoughGemsPanel)) notice = "notEnoughGemsPanel";
        if (shown(garage->notEnoughCoinsPanel)) notice = "notEnoughCoinsPanel";
    }
    if (const MainMenuScript* menu = MainMenuScript::instance.get(); menu && shown(menu->StorePanel)) notice = "StorePanel";
    j["notice"] = notice;
    return j.dump();
}

std::string Autoplay::summary(long long frames) const {
    if (failure()) return {};
    if (plan_.kind == AutoplayPlan::Kind::Garage) return garageSummary();
    nlohmann::ordered_json j;
    const Splash* splash = Splash::_instance.get();
    j["plan"] = plan_.text;
    j["gametype"] = splash ? std::string(game::toString(splash->gametype)) : "";
    j["mode"] = splash ? std::string(game::toString(splash->mode)) : "";
    j["outcome"] = outcome_;
    const float km = seen_.distance;  // what the result panel paid for
    j["distance_km"] = std::round(km * 1000.0) / 1000.0;
    j["near_misses"] = seen_.nearMisses;
    j["hits"] = hits_;
    j["hearts_left"] = std::max(0, seen_.hearts);  // the last hit takes the count below zero
    j["revives"] = revives_;
    j["nitro_pickups"] = nitroPickups_;
    j["nitro_uses"] = nitroUses_;
    j["hit_award"] = seen_.hitAward;
    j["level_reward"] = paidSeen_ ? levelReward_ : seen_.levelReward;
    j["time_bonus"] = timeBonus_;
    j["coins_paid"] = coinsPaid_;
    j["coins_before"] = coinsRead_ ? coinsBefore_ : game::GameStats::CoinCount();
    j["coins_after"] = game::GameStats::CoinCount();
    j["max_speed"] = std::round(maxSpeed_ * 10.0) / 10.0;
    // Game time of the run itself, up to the moment it was won or lost.
    const double end = runEnd_ >= 0 ? runEnd_ : Time::timePrecise();
    j["game_seconds"] = runStart_ < 0 ? 0.0 : std::round((end - runStart_) * 100.0) / 100.0;
    j["frames"] = frames;
    return j.dump();
}

}  // namespace rb::app
