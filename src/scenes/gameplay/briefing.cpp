#include <string>

#include "game/run/game_manager.h"
#include "game/run/level_description_script.h"
#include "game/run/tutorial_hint.h"
#include "game/run/tutorial_manager.h"
#include "art/art.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {

using namespace rb::game;

// The tutorial: one hint at a time under the top of the display, clear of the car and of the
// driving controls, and under every panel and the briefing, so it never covers a button of
// those. Each moves on once the player has done what it says, and goes when the run ends.
void buildTutorial(UiBuilder& ui, Scene& s, Transform& C) {
    GameObject& tutorialObj = s.createObject("TutorialManager");
    auto& tutorial = tutorialObj.addComponent<TutorialManager>();
    const char* hints[] = {"Hold < and > to change lanes", "Brake to slow down before traffic",
                           "Collect nitro, then press NOS", "Press the camera to change the view"};
    const TutorialHint::Lesson lessons[] = {TutorialHint::Lesson::ChangeLane, TutorialHint::Lesson::Brake,
                                            TutorialHint::Lesson::Nitro, TutorialHint::Lesson::Camera};
    for (int i = 0; i < 4; ++i) {
        // 940 wide, so that a challenge's targets, top right, keep a gap beside it.
        GameObject& screen = ui.element("TutorialStep_" + std::to_string(i), C, {{0.5f, 1.f}, {940.f, 110.f}, {0.f, -250.f}}, false);
        Image& back = screen.addComponent<Image>();
        back.sprite = art::sprite("panel");
        back.color = {0.f, 0.f, 0.f, 0.62f};
        Text& text = ui.text("Hint", screen.transform(), {{0.f, 0.5f}, {650.f, 90.f}, {360.f, 0.f}}, hints[i], 40);
        text.bestFit = true;  // on one line
        text.wrap = false;
        text.alignment = TextAnchor::MiddleLeft;
        TutorialManager* tm = &tutorial;
        const int next = i + 1;
        ui.button(next == 4 ? "ClickNextMove_Done" : "ClickNextMove_" + std::to_string(next), screen.transform(),
                  {{1.f, 0.5f}, {200.f, 84.f}, {-115.f, 0.f}}, next == 4 ? "OK" : "NEXT", [tm, next] { tm->ClickNextMove(next); });
        tutorial.NextObjectOn.push_back(&screen);
        auto& hint = screen.addComponent<TutorialHint>();
        hint.manager = &tutorial;
        hint.step = i;
        hint.lesson = lessons[i];
        hint.text = &text;
        if (lessons[i] == TutorialHint::Lesson::ChangeLane) hint.tiltText = "Tilt to change lanes";
    }
}

void buildBriefing(UiBuilder& ui, Transform& C, GameData& data, GameManager& gm) {
    GameManager* g = &gm;
    // The briefing: the objective on a card, the game clock stopped behind it.
    GameObject& brief = ui.panel("levelDescription", C);
    gm.levelDescription = &brief;
    auto& desc = brief.addComponent<LevelDescriptionScript>();
    Transform& B = brief.transform();
    ui.card("Card", B, {1400.f, 720.f});
    auto line = [&](const std::string& name, Transform& parent, float y, glm::vec2 size, int fontSize) -> Text& {
        Text& t = ui.text(name, parent, {{0.5f, 0.5f}, size, {0.f, y}}, "", fontSize);
        t.bestFit = true;
        t.minSize = 24;
        return t;
    };
    Text& title = ui.text("title_text", B, {{0.5f, 0.5f}, {1300.f, 110.f}, {0.f, 270.f}}, "MISSION OBJECTIVE", 80, kYellow);
    title.bestFit = true;
    desc.title_text = &title;
    GameObject& missionObj = ui.fill("mission_objectives", B);
    desc.mission_objectives = &missionObj;
    desc.cr_distance = &line("cr_distance", missionObj.transform(), 100.f, {1200.f, 90.f}, 60);
    desc.cr_disc = &line("cr_disc", missionObj.transform(), -20.f, {1280.f, 140.f}, 46);
    GameObject& challengeObj = ui.fill("challenge_objectives", B, false);
    desc.challenge_objectives = &challengeObj;
    desc.ch_distance_text = &line("ch_distance_text", challengeObj.transform(), 130.f, {1280.f, 80.f}, 52);
    desc.ch_nearmiss_text = &line("ch_nearmiss_text", challengeObj.transform(), 40.f, {1280.f, 80.f}, 52);
    desc.ch_time_text = &line("ch_time_text", challengeObj.transform(), -50.f, {1280.f, 80.f}, 52);
    desc.mission = &data.catalogue.missionSelection;
    desc.gp_mission = &data.catalogue.missions;
    desc.currentchallange = &data.catalogue.challengeSelection;
    desc.challengeSelection = &data.catalogue.challenges;
    ui.button("LvlDesSkipCallback", B, {{0.5f, 0.5f}, {420.f, 130.f}, {0.f, -250.f}}, "START", [g] { g->LvlDesSkipCallback(); })
        .gameObject()
        .getComponent<Image>()
        ->color = {0.55f, 0.95f, 0.55f, 1.f};
}

}  // namespace rb::scenes
