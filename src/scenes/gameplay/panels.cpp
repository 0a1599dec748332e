#include <string>

#include "game/audio/sounds_manager.h"
#include "game/profile/splash.h"
#include "game/run/animation_event.h"
#include "game/run/cutscene_time.h"
#include "game/run/game_manager.h"
#include "game/run/game_reward_stats.h"
#include "game/run/level_fail_script.h"
#include "game/run/level_up.h"
#include "game/run/mission_complete_script.h"
#include "game/run/pause_pannel_script.h"
#include "game/run/resume_countdown.h"
#include "art/art.h"
#include "platform/ui/pad_press.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {

using namespace rb::game;

// Each panel dims the run and lays its content on a card in the middle, which fits the
// reference screen and so every screen; the ad points and promotions (ads.cpp) sit around it.
void buildPanels(UiBuilder& ui, Transform& C, GameData& data, GameManager& gm) {
    struct Titled {
        GameObject& panel;
        Transform& card;
    };
    // A title narrower than the card leaves its top corners free.
    auto titled = [&](const std::string& name, const std::string& title, glm::vec2 size, glm::vec2 offset = glm::vec2(0.f),
                      float titleWidth = 0.f) -> Titled {
        GameObject& panel = ui.panel(name, C);
        GameObject& card = ui.card("Card", panel.transform(), size, offset);
        if (titleWidth <= 0.f) titleWidth = size.x - 80.f;
        Text& t = ui.text("Title", panel.transform(), {{0.5f, 0.5f}, {titleWidth, 120.f}, offset + glm::vec2(0.f, size.y / 2 - 80.f)},
                          title, 88, kYellow);
        t.bestFit = true;
        return {panel, card.transform()};
    };
    // Content is placed from the card's middle, in the panel (so names stay as they were).
    auto at = [](glm::vec2 size, glm::vec2 offset) { return Place{{0.5f, 0.5f}, size, offset}; };
    const glm::vec4 go{0.55f, 0.95f, 0.55f, 1.f};     // the button that carries on
    const glm::vec4 video{0.6f, 0.85f, 1.f, 1.f};     // the buttons that show a video
    auto tint = [](Button& b, glm::vec4 c) -> Button& {
        b.gameObject().getComponent<Image>()->color = c;
        return b;
    };
    GameManager* g = &gm;

    // The way on sits in the middle, where a pad's first press lands; the control schemes above
    // it, the promoted games below. The card leaves the hearts beside it in view, and its title
    // leaves the top left corner to the run's settings (settings.cpp).
    Titled pauseParts = titled("PausePanel", "PAUSED", {1320.f, 860.f}, {0.f, 20.f}, 600.f);
    GameObject& pausePanel = pauseParts.panel;
    gm.PausePanel = &pausePanel;
    // The volume readers of the pause panel hear the run's own sources.
    auto& pauseScript = pausePanel.addComponent<PausePannelScript>();
    pauseScript.Music_aud = gm.SoundMg->bgSource;
    pauseScript.SFX_aud = gm.SoundMg->audioSource;
    pauseScript.Nos_aud = gm.SoundMg->boosterSource;
    pauseScript.Pickups_aud = gm.SoundMg->pickUpSource;
    Transform& PP = pausePanel.transform();
    Button& resumeBtn = tint(ui.button("ResumeBtn", PP, at({380.f, 130.f}, {0.f, 0.f}), "RESUME", [g] { g->ResumeBtn(); }), go);
    // The pad's Start, which paused the run, takes it on again; the d-pad still reaches it too.
    resumeBtn.gameObject().addComponent<PadPress>().button = PadButton::Start;
    ui.button("ReStartCallBack", PP, at({380.f, 130.f}, {-430.f, 0.f}), "RESTART", [g] { g->ReStartCallBack(); });
    ui.button("MainMenuClick", PP, at({380.f, 130.f}, {430.f, 0.f}), "MENU", [g] { g->MainMenuClick(); });
    ui.button("PrivacyPolicy", PP, {{0.f, 0.f}, {300.f, 100.f}, {190.f, 80.f}}, "PRIVACY", [g] { g->PrivacyPolicy(); });
    // The control scheme choosers: auto race, buttons, tilt.
    Text& controlsCaption = ui.text("ControlsCaption", PP, at({600.f, 60.f}, {0.f, 280.f}), "CONTROLS", 36,
                                    {0.75f, 0.8f, 0.9f, 1.f});
    (void)controlsCaption;
    Handle<Button>* choosers[] = {&gm.autoRace_btn, &gm.Manual_btn, &gm.tilt_Btn};
    const char* schemeLabels[] = {"AUTO", "BUTTONS", "TILT"};
    for (int i = 0; i < 3; ++i)
        *choosers[i] = &ui.button(i == 0 ? "ControlSet" : "ControlSet_" + std::to_string(i), PP,
                                  at({320.f, 110.f}, {-430.f + 430.f * i, 175.f}), schemeLabels[i], [g, i] { g->ControlSet(i); });
    // The promoted games, with their pictures.
    ui.text("OtherGamesCaption", PP, at({600.f, 60.f}, {0.f, -130.f}), "MORE GAMES TO TRY", 32, {0.75f, 0.8f, 0.9f, 1.f});
    void (GameManager::*const others[])() = {&GameManager::OtherGame1, &GameManager::OtherGame2, &GameManager::OtherGame3};
    const auto& promoted = data.settings.links.otherGames;
    for (int i = 0; i < 3; ++i) {
        auto open = others[i];
        Button& b = ui.button("OtherGame" + std::to_string(i + 1), PP, at({200.f, 200.f}, {-300.f + 300.f * i, -290.f}), "",
                              [g, open] { (g->*open)(); });
        if (static_cast<std::size_t>(i) < promoted.size()) ui.icon(b, promoted[static_cast<std::size_t>(i)].picture, {170.f, 170.f}, glm::vec4(1.f));
    }

    Titled loadingParts = titled("AdLoadingPanel", "LOADING...", {900.f, 300.f});
    gm.AdLoadingPanel = &loadingParts.panel;

    Titled reviveParts = titled("ReviveReward_Panel", "REVIVE?", {1100.f, 740.f});
    GameObject& revivePanel = reviveParts.panel;
    gm.ReviveReward_Panel = &revivePanel;
    Transform& RP = revivePanel.transform();
    ui.text("ReviveHint", RP, at({900.f, 70.f}, {0.f, 180.f}), "Watch a video to drive on: the next hit ends the run", 36)
        .bestFit = true;
    ui.image("ReviveRing", RP, at({260.f, 260.f}, {0.f, 0.f}), "ring", {1.f, 1.f, 1.f, 0.15f});
    Image& reviveFill = ui.image("revive_filler", RP, at({260.f, 260.f}, {0.f, 0.f}), "ring", {0.25f, 0.9f, 0.35f, 1.f});
    reviveFill.filled = true;
    reviveFill.fillMethod = FillMethod::Radial360;
    gm.revive_filler = &reviveFill;
    ui.image("ReviveHeart", RP, at({120.f, 120.f}, {0.f, 0.f}), "heart", {0.92f, 0.12f, 0.18f, 1.f});
    tint(ui.button("WatchAdToRevive", RP, at({440.f, 130.f}, {-240.f, -260.f}), "WATCH VIDEO", [g] { g->WatchAdToRevive(); }),
         video);
    ui.button("CancelAdForRevive", RP, at({440.f, 130.f}, {240.f, -260.f}), "NO THANKS", [g] { g->CancelAdForRevive(); });

    // The result panels come last so that they are drawn over a revive offer left open. Their
    // cards: the title, the payout table on the left, the promotion on the right (ads.cpp), the
    // doubling and the way on along the bottom.
    const glm::vec2 resultCard{1360.f, 880.f}, resultOffset{0.f, 20.f};
    GameObject& failPanel = titled("lvlFailPanel", "LEVEL FAILED", resultCard, resultOffset).panel;
    gm.lvlFailPanel = &failPanel;
    GameObject& completePanel = titled("lvlCompletePanel", "LEVEL COMPLETE", resultCard, resultOffset).panel;
    gm.lvlCompletePanel = &completePanel;
    const float top = resultOffset.y;
    // The reward notices (coins doubled, level skipped) cover the payout table and the promotion.
    const glm::vec2 kNotice{1300.f, 556.f};
    constexpr float kNoticeY = 22.f;
    // The payout table of a result panel: one row per reward, then the total.
    auto rewardTable = [&](GameObject& panel, bool doubling) -> GameRewardStats& {
        auto& stats = panel.addComponent<GameRewardStats>();
        Transform& P = panel.transform();
        const char* labels[] = {"LEVEL REWARD", "DISTANCE", "NEAR MISS", "KNOCKED AWAY", "TIME BONUS", "TOTAL"};
        Handle<Text>* fields[] = {&stats.lvlReward, &stats.Distance, &stats.NearMiss, &stats.hitreward, &stats.Timer,
                                  &stats.totalCoins};
        const char* names[] = {"lvlReward", "Distance", "NearMiss", "hitreward", "Timer", "totalCoins"};
        for (int i = 0; i < 6; ++i) {
            const float y = top + 250.f - 68.f * i + (i == 5 ? -8.f : 0.f);
            const bool total = i == 5;
            Text& label = ui.text(std::string(names[i]) + "Label", P, at({460.f, 64.f}, {-310.f, y}), labels[i], total ? 44 : 38,
                                  total ? kYellow : glm::vec4(0.85f, 0.88f, 0.95f, 1.f));
            label.alignment = TextAnchor::MiddleLeft;
            Text& value = ui.text(names[i], P, at({300.f, 64.f}, {110.f, y}), "0", total ? 50 : 42, total ? kYellow : glm::vec4(1.f));
            value.alignment = TextAnchor::MiddleRight;
            *fields[i] = &value;
        }
        if (doubling) {
            GameRewardStats* st = &stats;
            Button& dbl = tint(ui.button("DoubleRewardBtnClick", P, at({440.f, 110.f}, {-90.f, top - 195.f}), "DOUBLE (VIDEO)",
                                         [st] { st->DoubleRewardBtnClick(); }),
                               video);
            stats.DoubleRewardBtn = &dbl.gameObject();
            // A notice over the whole table, clear of the title and the panel's buttons.
            GameObject& got = ui.element("reward_panel", P, at(kNotice, {0.f, top + kNoticeY}), false);
            Image& gotBack = got.addComponent<Image>();
            gotBack.sprite = art::sprite("panel");
            gotBack.color = {0.02f, 0.03f, 0.06f, 0.97f};
            gotBack.raycastTarget = true;
            ui.text("Label", got.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 80.f}}, "COINS DOUBLED!", 70, kYellow);
            GameObject* gotObj = &got;
            // A pad's first press lands here while the notice is up, rather than on NEXT beside it.
            tint(ui.button("RewardGotIt", got.transform(), {{0.5f, 0.5f}, {300.f, 120.f}, {0.f, -100.f}}, "OK",
                           [gotObj] { gotObj->setActive(false); }),
                 go)
                .padFirst = true;
            stats.reward_panel = &got;
        }
        // Added after the table so that the payout is made before the count-up starts.
        panel.addComponent<AnimationEvent>().message = "AnimationText";
        return stats;
    };
    const float buttons = top - 330.f;
    rewardTable(completePanel, true);
    auto& complete = completePanel.addComponent<MissionCompleteScript>();
    complete.challengeSelection = &data.catalogue.challengeSelection;
    {
        MissionCompleteScript* mc = &complete;
        Transform& P = completePanel.transform();
        ui.button("GotoHomeCallBack", P, at({320.f, 110.f}, {-380.f, buttons}), "HOME", [mc] { mc->GotoHomeCallBack(); });
        ui.button("ReStartCallBack", P, at({320.f, 110.f}, {0.f, buttons}), "RETRY", [mc] { mc->ReStartCallBack(); });
        // The way on, where a pad's first press lands (the doubling video lies nearer the middle).
        tint(ui.button("NextBtnClick", P, at({320.f, 110.f}, {380.f, buttons}), "NEXT", [mc] { mc->NextBtnClick(); }), go)
            .padFirst = true;
        GameObject& levelUpCanvas = ui.panel("LevelUpCanvas", P, false);
        completePanel.addComponent<levelUp>().LevelUpCanvas = &levelUpCanvas;
    }
    rewardTable(failPanel, false);
    auto& fail = failPanel.addComponent<LevelFailScript>();
    fail.challengeSelection = &data.catalogue.challengeSelection;
    {
        LevelFailScript* lf = &fail;
        Transform& P = failPanel.transform();
        // An endless run hides the skip (there is no level to skip to): its two buttons close up
        // on the card's middle instead of leaving a gap on the right.
        const bool endless = Splash::_instance && Splash::Instance().gametype == Splash::Gametype::infinite;
        const float home = endless ? -190.f : -380.f, retry = endless ? 190.f : 0.f;
        ui.button("GotoHomeCallBack", P, at({320.f, 110.f}, {home, buttons}), "HOME", [lf] { lf->GotoHomeCallBack(); });
        // The way on, where a pad's first press lands (HOME lies as near the middle in an endless run).
        tint(ui.button("ReStartCallBack", P, at({320.f, 110.f}, {retry, buttons}), "RETRY", [lf] { lf->ReStartCallBack(); }), go)
            .padFirst = true;
        Button& skip = tint(ui.button("RewardVideoSkiplevelClick", P, at({320.f, 110.f}, {380.f, buttons}), "SKIP (VIDEO)",
                                      [lf] { lf->RewardVideoSkiplevelClick(); }),
                            video);
        fail.rewardBtn = &skip.gameObject();
        GameObject& skipped = ui.panel("reward_panel", P, false);
        ui.card("Card", skipped.transform(), kNotice, {0.f, top + kNoticeY}, {0.02f, 0.03f, 0.06f, 0.97f});
        ui.text("Label", skipped.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, top + kNoticeY + 80.f}}, "LEVEL SKIPPED!", 70, kYellow);
        tint(ui.button("SkipRewardGotIt", skipped.transform(), {{0.5f, 0.5f}, {300.f, 120.f}, {0.f, top + kNoticeY - 100.f}}, "OK",
                       [lf] { lf->SkipRewardGotIt(); }),
             go);
        fail.reward_panel = &skipped;
        GameObject& loading = ui.panel("loading", P, false, {0.f, 0.f, 0.f, 0.85f});
        ui.text("Label", loading.transform(), {{0.5f, 0.5f}, {900.f, 120.f}, {0.f, 0.f}}, "LOADING...", 70);
        fail.loading = &loading;
    }
    GameObject& resume = ui.fill("ResumeCounter", C, false);
    Text& count = ui.text("Count", resume.transform(), {{0.5f, 0.5f}, {300.f, 300.f}, {0.f, 0.f}}, "3", 200, kYellow);
    count.outlineWidth = 6.f;
    resume.addComponent<CutsceneTime>();
    resume.addComponent<ResumeCountdown>().countText = &count;
    gm.ResumeCounter = &resume;

}

}  // namespace rb::scenes
