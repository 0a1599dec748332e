#include <string>

#include "game/run/game_manager.h"
#include "game/run/level_description_script.h"
#include "game/run/tutorial_hint.h"
#include "game/run/tutorial_manager.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {

using namespace rb::game;

// The tutorial: small hints along the bottom edge, over the driving controls but under every
// panel and the briefing, so they never cover a button of those. Each moves on once the player
// has done what it says, and goes when the run ends.
void buildTutorial(UiBuilder& ui, Scene& s, Transform& C) {
    GameObject& tutorialObj = s.createObject("TutorialManager");
    auto& tutorial = tutorialObj.addComponent<TutorialManager>();
    const char* hints[] = {"Hold < and > to change lanes", "Brake to slow down before traffic",
                           "Collect nitro, then press NOS", "Tap CAM to change the camera"};
    const TutorialHint::Lesson lessons[] = {TutorialHint::Lesson::ChangeLane, TutorialHint::Lesson::Brake,
                                            TutorialHint::Lesson::Nitro, TutorialHint::Lesson::Camera};
    for (int i = 0; i < 4; ++i) {
        GameObject& screen = ui.element("TutorialStep_" + std::to_string(i), C, {{0.5f, 0.f}, {1100.f, 130.f}, {0.f, 420.f}}, false);
        screen.addComponent<Image>().color = {0.f, 0.f, 0.f, 0.6f};
        ui.text("Hint", screen.transform(), {{0.f, 0.5f}, {820.f, 120.f}, {430.f, 0.f}}, hints[i], 40);
        TutorialManager* tm = &tutorial;
        const int next = i + 1;
        ui.button(next == 4 ? "ClickNextMove_Done" : "ClickNextMove_" + std::to_string(next), screen.transform(),
                  {{1.f, 0.5f}, {220.f, 100.f}, {-130.f, 0.f}}, next == 4 ? "OK" : "NEXT", [tm, next] { tm->ClickNextMove(next); });
        tutorial.NextObjectOn.push_back(&screen);
        auto& hint = screen.addComponent<TutorialHint>();
        hint.manager = &tutorial;
        hint.step = i;
        hint.lesson = lessons[i];
    }
}

void buildBriefing(UiBuilder& ui, Transform& C, GameData& data, GameManager& gm) {
    GameManager* g = &gm;
    GameObject& brief = ui.panel("levelDescription", C);
    gm.levelDescription = &brief;
    auto& desc = brief.addComponent<LevelDescriptionScript>();
    Transform& B = brief.transform();
    desc.title_text = &ui.text("title_text", B, {{0.5f, 1.f}, {1200.f, 120.f}, {0.f, -200.f}}, "MISSION OBJECTIVE", 80, kYellow);
    GameObject& missionObj = ui.fill("mission_objectives", B);
    desc.mission_objectives = &missionObj;
    desc.cr_distance = &ui.text("cr_distance", missionObj.transform(), {{0.5f, 0.5f}, {1200.f, 90.f}, {0.f, 80.f}}, "", 60);
    desc.cr_disc = &ui.text("cr_disc", missionObj.transform(), {{0.5f, 0.5f}, {1400.f, 90.f}, {0.f, -20.f}}, "", 48);
    GameObject& challengeObj = ui.fill("challenge_objectives", B, false);
    desc.challenge_objectives = &challengeObj;
    desc.ch_distance_text = &ui.text("ch_distance_text", challengeObj.transform(), {{0.5f, 0.5f}, {1200.f, 80.f}, {0.f, 110.f}}, "", 54);
    desc.ch_nearmiss_text = &ui.text("ch_nearmiss_text", challengeObj.transform(), {{0.5f, 0.5f}, {1200.f, 80.f}, {0.f, 20.f}}, "", 54);
    desc.ch_time_text = &ui.text("ch_time_text", challengeObj.transform(), {{0.5f, 0.5f}, {1400.f, 80.f}, {0.f, -70.f}}, "", 54);
    desc.mission = &data.catalogue.missionSelection;
    desc.gp_mission = &data.catalogue.missions;
    desc.currentchallange = &data.catalogue.challengeSelection;
    desc.challengeSelection = &data.catalogue.challenges;
    ui.button("LvlDesSkipCallback", B, {{0.5f, 0.f}, {420.f, 140.f}, {0.f, 200.f}}, "START", [g] { g->LvlDesSkipCallback(); });
}

}  // namespace rb::scenes
