#pragma once
// --autoplay: reaches a run through the menu's own buttons, drives it with the bot through the
// input layer a player uses, and reports what happened as one JSON line. It never writes game
// state: everything it does is a press, a swipe, a key or a tilt. The garage plan buys and
// chooses a car instead of driving.
#include <optional>
#include <string>
#include <string_view>

#include "app/bot.h"
#include "app/menu_walk.h"
#include "game/profile/game_data.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace rb {
class TestAdNetwork;
}

namespace rb::game {
class Kesh_TrafficPooling;
class MyPlayer;
}

namespace rb::app {

struct AutoplayPlan {
    enum class Kind { Mission, Challenge, EndlessOneWay, EndlessTwoWay, Free, Garage };
    Kind kind = Kind::Mission;
    int index = 0;
    std::string text;  // as given on the command line

    // "mission:N", "challenge:N", "endless-oneway", "endless-twoway", "free", "garage:N";
    // nullopt otherwise.
    static std::optional<AutoplayPlan> parse(const std::string& text);
};

class Autoplay {
public:
    Autoplay(Engine& engine, game::GameData& data, AutoplayPlan plan, BotStyle style);

    // Platform-events step, after the input state was cleared for the frame.
    void drive();
    // End of every frame: watches for the end of the run.
    void observe();
    bool finished() const { return stage_ == Stage::Done; }
    // Why the plan could not be carried out (a locked mission, a menu that never showed a
    // button); the run then ends with exit code 1 and no report.
    const std::optional<std::string>& failure() const { return walk_.failure(); }
    // The report; `frames` is the number of frames run.
    std::string summary(long long frames) const;
    // In a window the test network's ads wait for their close button; the bot presses it once an
    // ad's countdown is over.
    void closeTestAds(const TestAdNetwork* network) { testAds_ = network; }

private:
    enum class Stage { WaitForMenu, Menu, WaitForRun, Briefing, Driving, Result, Done };
    // The presses that lead from the home panel to the plan's run, or through the garage.
    void planMenu();
    void toModePanel();
    void chooseMission();
    void browseGarage();
    void atGarageCar();
    void watchCarVideos();
    void chooseGarageCar();
    std::string garageSummary() const;
    void press(std::string_view button);
    void steer();
    void onResultPanel();
    void logLane(const game::MyPlayer& p);

    bool closeFinishedTestAd();

    Engine& engine_;
    game::GameData& data_;
    const TestAdNetwork* testAds_ = nullptr;
    bool adClosePressed_ = false;
    AutoplayPlan plan_;
    BotStyle style_;
    Stage stage_ = Stage::WaitForMenu;
    int lane_ = -1;
    MenuWalk walk_;
    std::optional<glm::vec2> release_;
    BotView view_;  // kept between frames so that looking at the road allocates nothing
    Handle<game::Kesh_TrafficPooling> trafficPool_;
    std::string outcome_ = "time-up";
    int coinsBefore_ = 0;
    bool coinsRead_ = false;
    float maxSpeed_ = 0.f;
    double briefingSince_ = -1;
    double runStart_ = -1;  // game clock when the run's scene came up
    double runEnd_ = -1;    // game clock when the run was won or lost
    // Counted from what the game shows frame by frame.
    int hits_ = 0, nitroPickups_ = 0, nitroUses_ = 0;
    bool wasBoosting_ = false, wasReviveOffer_ = false, revivePressed_ = false;
    int revives_ = 0;
    // What the result panel paid.
    int coinsPaid_ = 0, levelReward_ = 0, timeBonus_ = 0;
    bool paidSeen_ = false, doublePressed_ = false, homePressed_ = false;
    double resultSince_ = -1;
    double lastPress_ = -1;
    bool videoReady_ = false;  // a revive video could be shown when the bot asked for it
    // The garage plan: how it went and the car videos watched.
    std::string garageOutcome_ = "none";
    int garageVideos_ = 0;
    double reviveSeen_ = 0;  // real time the bot last drove without an offer open
    float lastGauge_ = 0.f;
    // The run controller's counters as last seen: the report outlives the run's scene.
    struct Seen {
        float distance = 0.f;
        int nearMisses = 0, hearts = 0, hitAward = 0, levelReward = 0;
    } seen_;
};

}  // namespace rb::app
