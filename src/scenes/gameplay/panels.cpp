#include <string>

#include "game/audio/sounds_manager.h"
#include "game/run/animation_event.h"
#include "game/run/cutscene_time.h"
#include "game/run/game_manager.h"
#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "game/run/level_up.h"
#include "game/run/mission_complete_script.h"
#include "game/run/pause_pannel_script.h"
#include "game/run/resume_countdown.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {

using namespace rb::game;

void buildPanels(UiBuilder& ui, Transform& C, GameData& data, GameManager& gm) {
    auto titled = [&](const std::string& name, const std::string& title) -> GameObject& {
        GameObject& panel = ui.panel(name, C);
        ui.text("Title", panel.transform(), {{0.5f, 1.f}, {1200.f, 140.f}, {0.f, -180.f}}, title, 90, kYellow);
        return panel;
    };
    GameManager* g = &gm;
    GameObject& pausePanel = titled("PausePanel", "PAUSED");
    gm.PausePanel = &pausePanel;
    // The volume readers of the pause panel hear the run's own sources.
    auto& pauseScript = pausePanel.addComponent<PausePannelScript>();
    pauseScript.Music_aud = gm.SoundMg->bgSource;
    pauseScript.SFX_aud = gm.SoundMg->audioSource;
    pauseScript.Nos_aud = gm.SoundMg->boosterSource;
    pauseScript.Pickups_aud = gm.SoundMg->pickUpSource;
    Transform& PP = pausePanel.transform();
    ui.button("ResumeBtn", PP, {{0.5f, 0.5f}, {420.f, 130.f}, {0.f, 150.f}}, "RESUME", [g] { g->ResumeBtn(); });
    ui.button("ReStartCallBack", PP, {{0.5f, 0.5f}, {420.f, 130.f}, {-460.f, 150.f}}, "RESTART", [g] { g->ReStartCallBack(); });
    ui.button("MainMenuClick", PP, {{0.5f, 0.5f}, {420.f, 130.f}, {460.f, 150.f}}, "MENU", [g] { g->MainMenuClick(); });
    ui.button("PrivacyPolicy", PP, {{0.f, 0.f}, {360.f, 100.f}, {220.f, 80.f}}, "PRIVACY", [g] { g->PrivacyPolicy(); });
    ui.button("OtherGame1", PP, {{0.5f, 0.f}, {300.f, 200.f}, {-340.f, 200.f}}, "", [g] { g->OtherGame1(); });
    ui.button("OtherGame2", PP, {{0.5f, 0.f}, {300.f, 200.f}, {0.f, 200.f}}, "", [g] { g->OtherGame2(); });
    ui.button("OtherGame3", PP, {{0.5f, 0.f}, {300.f, 200.f}, {340.f, 200.f}}, "", [g] { g->OtherGame3(); });
    // The control scheme choosers: auto race, buttons, tilt.
    Handle<Button>* choosers[] = {&gm.autoRace_btn, &gm.Manual_btn, &gm.tilt_Btn};
    const char* schemeLabels[] = {"AUTO", "BUTTONS", "TILT"};
    for (int i = 0; i < 3; ++i)
        *choosers[i] = &ui.button(i == 0 ? "ControlSet" : "ControlSet_" + std::to_string(i), pausePanel.transform(),
                                 {{0.5f, 0.5f}, {300.f, 120.f}, {-360.f + 360.f * i, -60.f}}, schemeLabels[i],
                                 [g, i] { g->ControlSet(i); });
    gm.AdLoadingPanel = &titled("AdLoadingPanel", "LOADING...");
    GameObject& revivePanel = titled("ReviveReward_Panel", "REVIVE?");
    gm.ReviveReward_Panel = &revivePanel;
    Image& reviveFill = ui.image("revive_filler", revivePanel.transform(), {{0.5f, 0.5f}, {260.f, 260.f}, {0.f, 0.f}},
                                 "ring", {0.2f, 0.9f, 0.3f, 1.f});
    reviveFill.filled = true;
    reviveFill.fillMethod = FillMethod::Radial360;
    gm.revive_filler = &reviveFill;
    ui.button("WatchAdToRevive", revivePanel.transform(), {{0.5f, 0.f}, {460.f, 140.f}, {-260.f, 220.f}}, "WATCH VIDEO",
              [g] { g->WatchAdToRevive(); });
    ui.button("CancelAdForRevive", revivePanel.transform(), {{0.5f, 0.f}, {460.f, 140.f}, {260.f, 220.f}}, "NO THANKS",
              [g] { g->CancelAdForRevive(); });
    // The result panels come last so that they are drawn over a revive offer left open.
    GameObject& failPanel = titled("lvlFailPanel", "LEVEL FAILED");
    gm.lvlFailPanel = &failPanel;
    GameObject& completePanel = titled("lvlCompletePanel", "LEVEL COMPLETE");
    gm.lvlCompletePanel = &completePanel;
    // The payout table of a result panel: one row per reward, then the total.
    auto rewardTable = [&](GameObject& panel, bool doubling) -> GameRewardStats& {
        auto& stats = panel.addComponent<GameRewardStats>();
        Transform& P = panel.transform();
        const char* labels[] = {"LEVEL REWARD", "DISTANCE", "NEAR MISS", "KNOCKED AWAY", "TIME BONUS", "TOTAL"};
        Handle<Text>* fields[] = {&stats.lvlReward, &stats.Distance, &stats.NearMiss, &stats.hitreward, &stats.Timer,
                                  &stats.totalCoins};
        const char* names[] = {"lvlReward", "Distance", "NearMiss", "hitreward", "Timer", "totalCoins"};
        for (int i = 0; i < 6; ++i) {
            const float y = 200.f - 75.f * i;
            ui.text(std::string(names[i]) + "Label", P, {{0.5f, 0.5f}, {500.f, 70.f}, {-220.f, y}}, labels[i], 40);
            *fields[i] = &ui.text(names[i], P, {{0.5f, 0.5f}, {300.f, 70.f}, {220.f, y}}, "0", 44, i == 5 ? kYellow : glm::vec4(1.f));
        }
        if (doubling) {
            GameRewardStats* st = &stats;
            Button& dbl = ui.button("DoubleRewardBtnClick", P, {{0.5f, 0.f}, {420.f, 130.f}, {0.f, 330.f}}, "DOUBLE (VIDEO)",
                                    [st] { st->DoubleRewardBtnClick(); });
            stats.DoubleRewardBtn = &dbl.gameObject();
            // A notice over the table, clear of the panel's buttons.
            GameObject& got = ui.element("reward_panel", P, {{0.5f, 0.5f}, {1000.f, 420.f}, {0.f, 40.f}}, false);
            got.addComponent<Image>().color = {0.f, 0.f, 0.f, 0.85f};
            ui.text("Label", got.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 60.f}}, "COINS DOUBLED!", 70, kYellow);
            GameObject* gotObj = &got;
            ui.button("RewardGotIt", got.transform(), {{0.5f, 0.5f}, {300.f, 120.f}, {0.f, -120.f}}, "OK",
                      [gotObj] { gotObj->setActive(false); });
            stats.reward_panel = &got;
        }
        // Added after the table so that the payout is made before the count-up starts.
        panel.addComponent<AnimationEvent>().message = "AnimationText";
        return stats;
    };
    rewardTable(completePanel, true);
    auto& complete = completePanel.addComponent<MissionCompleteScript>();
    complete.challengeSelection = &data.catalogue.challengeSelection;
    {
        MissionCompleteScript* mc = &complete;
        Transform& P = completePanel.transform();
        ui.button("GotoHomeCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {-380.f, 160.f}}, "HOME", [mc] { mc->GotoHomeCallBack(); });
        ui.button("ReStartCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {0.f, 160.f}}, "RETRY", [mc] { mc->ReStartCallBack(); });
        ui.button("NextBtnClick", P, {{0.5f, 0.f}, {320.f, 120.f}, {380.f, 160.f}}, "NEXT", [mc] { mc->NextBtnClick(); });
        GameObject& levelUpCanvas = ui.panel("LevelUpCanvas", P, false);
        completePanel.addComponent<levelUp>().LevelUpCanvas = &levelUpCanvas;
    }
    rewardTable(failPanel, false);
    auto& fail = failPanel.addComponent<LevelFailScript>();
    fail.challengeSelection = &data.catalogue.challengeSelection;
    {
        LevelFailScript* lf = &fail;
        Transform& P = failPanel.transform();
        ui.button("GotoHomeCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {-380.f, 160.f}}, "HOME", [lf] { lf->GotoHomeCallBack(); });
        ui.button("ReStartCallBack", P, {{0.5f, 0.f}, {320.f, 120.f}, {0.f, 160.f}}, "RETRY", [lf] { lf->ReStartCallBack(); });
        Button& skip = ui.button("RewardVideoSkiplevelClick", P, {{0.5f, 0.f}, {320.f, 120.f}, {380.f, 160.f}},
                                 "SKIP (VIDEO)", [lf] { lf->RewardVideoSkiplevelClick(); });
        fail.rewardBtn = &skip.gameObject();
        GameObject& skipped = ui.panel("reward_panel", P, false);
        ui.text("Label", skipped.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 60.f}}, "LEVEL SKIPPED!", 70, kYellow);
        ui.button("SkipRewardGotIt", skipped.transform(), {{0.5f, 0.5f}, {300.f, 120.f}, {0.f, -120.f}}, "OK",
                  [lf] { lf->SkipRewardGotIt(); });
        fail.reward_panel = &skipped;
        GameObject& loading = ui.panel("loading", P, false, {0.f, 0.f, 0.f, 0.85f});
        ui.text("Label", loading.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 0.f}}, "LOADING...", 70);
        fail.loading = &loading;
    }
    GameObject& resume = ui.fill("ResumeCounter", C, false);
    Text& count = ui.text("Count", resume.transform(), {{0.5f, 0.5f}, {300.f, 300.f}, {0.f, 0.f}}, "3", 200, kYellow);
    resume.addComponent<CutsceneTime>();
    resume.addComponent<ResumeCountdown>().countText = &count;
    gm.ResumeCounter = &resume;

}

}  // namespace rb::scenes
