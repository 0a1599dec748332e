#pragma once
// The run scene with its two result panels wired as the scene builder would: the complete panel
// with the breakdown, the double button, the reward panel and the complete buttons; the fail panel
// with the skip button, its confirmation panel and a non-doubling copy of the breakdown. The ad
// controller lives outside the scene, as it does in the game; an empty "UI" scene is the menu to
// go home to. The catalogue holds 22 missions.
#include <string>

#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "game/run/mission_complete_script.h"
#include "game/run/run_fixture.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

namespace rb::game::test {

class ResultsFixture : public RunFixture {
protected:
    ResultsFixture() {
        ads = &engine().createObject("VorpexAdController").addComponent<VorpexAdController>();
        for (int i = static_cast<int>(missions.MissionObjects.size()); i < kMinMissions; ++i) {
            missions.MissionObjects.push_back({100 * i, "Reach the finish", "M" + std::to_string(i),
                                               2500.f, 60.f, 0.f, false});
            missionSelection.MissionObjects.push_back({100 * i, "Reach the finish", "M", i + 1});
        }
        rewire = [this](GameManager& g) { wirePanels(g); };
        addMenuScene();
    }

    struct Breakdown {
        GameRewardStats* stats = nullptr;
        Handle<Text> lvlReward, Distance, NearMiss, hitreward, Timer, totalCoins;
    };

    // Runs `type` with the run's counts set as the end of a run leaves them.
    void endRun(Gametype type, float km, int nearMisses, int hits) {
        startRun(type);
        frames(1);
        gm->distance = km;
        gm->NearToMiss = nearMisses;
        gm->hitAward = hits;
    }
    // Seeds the generator so that the next time bonus drawn is `bonus`.
    static void nextTimeBonus(int bonus) {
        for (std::uint64_t s = 1;; ++s) {
            Random::seed(s);
            if (Random::range(60, 100) == bonus) {
                Random::seed(s);
                return;
            }
        }
    }
    void openComplete() {
        gm->lvlCompletePanel->setActive(true);
        frames(1);
    }
    void openFail() {
        gm->lvlFailPanel->setActive(true);
        frames(1);
    }
    bool inMenu() { return engine().activeScene().name() == "UI"; }

    // Without a network no video is ready: each request asks for one and says so.
    int rewardedRequests() const { return log_->count("The reward ad has not been loaded."); }

    VorpexAdController* ads = nullptr;
    int builds = 0;  // gameplay scenes built so far
    Breakdown complete, fail;
    MissionCompleteScript* completeScript = nullptr;
    LevelFailScript* failScript = nullptr;
    Handle<GameObject> DoubleRewardBtn, completeRewardPanel;
    Handle<GameObject> rewardBtn, skipRewardPanel;

private:
    Breakdown breakdown(Scene& s, GameObject& panel) {
        Breakdown b;
        b.stats = &panel.addComponent<GameRewardStats>();
        auto line = [&](const char* name) -> Handle<Text> {
            return &s.createObject(name, &panel.transform()).addComponent<Text>();
        };
        b.stats->lvlReward = b.lvlReward = line("lvlReward");
        b.stats->Distance = b.Distance = line("Distance");
        b.stats->NearMiss = b.NearMiss = line("NearMiss");
        b.stats->hitreward = b.hitreward = line("hitreward");
        b.stats->Timer = b.Timer = line("Timer");
        b.stats->totalCoins = b.totalCoins = line("totalCoins");
        return b;
    }
    void wirePanels(GameManager& g) {
        ++builds;
        Scene& s = g.gameObject().scene();
        GameObject& done = *g.lvlCompletePanel;
        complete = breakdown(s, done);
        DoubleRewardBtn = &s.createObject("DoubleRewardBtnClick", &done.transform());
        completeRewardPanel = &s.createObject("reward_panel", &done.transform());
        completeRewardPanel->setActive(false);
        complete.stats->DoubleRewardBtn = DoubleRewardBtn;
        complete.stats->reward_panel = completeRewardPanel;
        completeScript = &done.addComponent<MissionCompleteScript>();
        completeScript->challengeSelection = &challengeSelection;

        GameObject& failed = *g.lvlFailPanel;
        fail = breakdown(s, failed);
        failScript = &failed.addComponent<LevelFailScript>();
        failScript->challengeSelection = &challengeSelection;
        rewardBtn = &s.createObject("RewardVideoSkiplevelClick", &failed.transform());
        rewardBtn->setActive(false);
        skipRewardPanel = &s.createObject("reward_panel", &failed.transform());
        skipRewardPanel->setActive(false);
        failScript->rewardBtn = rewardBtn;
        failScript->reward_panel = skipRewardPanel;
        failScript->loading = &s.createObject("loading", &failed.transform());
        failScript->loading->setActive(false);
    }
};

}  // namespace rb::game::test
