/*
 * Builds the challenge panel around two components that share one challengeSelection: one takes
 * the card presses, the other is given the heading, bar and stars that show progress. The cards
 * come from the catalogue's course list, and a press on one goes to the ChallengeManager before
 * the menu script. The finished panel, cards and manager are handed on through the menu script and
 * m.
 */
#include <string>

#include <fmt/format.h>

#include "game/menus/challenge_handler.h"
#include "game/menus/challenge_manager.h"
#include "game/menus/main_menu_script.h"
#include "platform/ui/shine.h"
#include "scenes/menu/menu_parts.h"

namespace rb::scenes {

using namespace rb::game;

// The three courses with their targets, under the progress of the courses done so far. A press
// marks the course and starts its run.
void buildChallenges(Menu& m) {
    UiBuilder& ui = m.ui;
    // The button callbacks copy this pointer and run long after the function has returned, so
    // m.menu has to outlive the buttons.
    MainMenuScript* g = &m.menu;
    GameObject& panel = menuPanel(m, "ChallangeLevelsPanel", "CHALLENGES");
    g->ChallangeLevelsPanel = &panel;
    Transform& P = panel.transform();
    backButton(m, P, "ChallangeBackButton", [g] { g->ChallangeBackButton(); });
    auto& screen = panel.addComponent<ChallengeManager>();
    screen.challengeSelection = &m.data.catalogue.challengeSelection;
    screen.currentCointxt = &balance(m, P, "currentCointxt", {{1.f, 1.f}, {340.f, 90.f}, {-200.f, -80.f}}, false);
    m.challengeManager = &screen;
    ChallengeManager* cm = &screen;

    auto& progress = panel.addComponent<ChallengeHandler>();
    progress.challengeSelection = &m.data.catalogue.challengeSelection;
    progress.heading_text = &ui.text("heading_text", P, {{0.5f, 1.f}, {400.f, 100.f}, {0.f, -200.f}}, "00/03", 80);
    progress.course_text = &ui.text("course_text", P, {{0.5f, 1.f}, {900.f, 56.f}, {0.f, -285.f}},
                                    "00/03 COURSE COMPLETED", 36);
    ui.image("ProgressBack", P, {{0.5f, 1.f}, {900.f, 34.f}, {0.f, -335.f}}, "stat_bar", {0.25f, 0.28f, 0.35f, 1.f});
    Image& fill = ui.image("progress_filler", P, {{0.5f, 1.f}, {900.f, 34.f}, {0.f, -335.f}}, "stat_bar", kYellow);
    fill.filled = true;
    fill.fillMethod = FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    progress.progress_filler = &fill;
    // The three stars live in separately named fields; this array of their addresses lets the loop
    // fill them by index, so i = 0 makes level_1_starts. The stars are fixed at three, while the
    // cards below follow the length of the course list.
    Handle<GameObject>* stars[] = {&progress.level_1_starts, &progress.level_2_starts, &progress.level_3_starts};
    for (int i = 0; i < 3; ++i) {
        // The dim star stays visible in the same place as the yellow one, which starts hidden, so
        // an unfinished course still shows an outline. The centres fall at x = -120, 0 and 120.
        ui.image("StarBack", P, {{0.5f, 1.f}, {90.f, 90.f}, {-120.f + 120.f * i, -410.f}}, "star", {0.3f, 0.3f, 0.35f, 1.f});
        GameObject& star = ui.image("level_" + std::to_string(i + 1) + "_starts", P,
                                    {{0.5f, 1.f}, {90.f, 90.f}, {-120.f + 120.f * i, -410.f}}, "star", kYellow)
                               .gameObject();
        star.setActive(false);
        *stars[i] = &star;
    }

    const auto& courses = m.data.catalogue.challenges.ChallengeMode;
    for (std::size_t i = 0; i < courses.size(); ++i) {
        const auto& c = courses[i];
        const int index = static_cast<int>(i);
        // Centres at -580, 0 and 580, which is balanced for three courses only; a fourth would
        // land at 1160 and pull the row off centre.
        const float x = -580.f + 580.f * static_cast<float>(i);
        // A glow behind the card marks the course chosen last.
        GameObject& frame = ui.image("highlighter", P, {{0.5f, 0.5f}, {570.f, 430.f}, {x, -120.f}}, "highlight", kYellow)
                                .gameObject();
        // The glow is 570 by 430 against the card's 520 by 380 on the same centre, so 25 units
        // show on each side once it is switched on.
        frame.setActive(false);
        // The course list tints the card's image: a frame around a dark face that carries the texts.
        FramedButton framed = framedButton(m, "OnChallengeSelect_" + std::to_string(i), P,
                                           {{0.5f, 0.5f}, {520.f, 380.f}, {x, -120.f}}, [g, cm, index] {
                                               // The manager has to record the chosen course before
                                               // the menu script acts on the press, since the press
                                               // also starts the run. The index is captured by
                                               // value, so each card keeps its own.
                                               cm->OnChallengeSelect(index);
                                               g->OnChallengeSelect(index);
                                           });
        Button& card = framed.button;
        Transform& B = framed.face;
        ui.text("Course", B, {{0.5f, 1.f}, {480.f, 80.f}, {0.f, -55.f}}, "COURSE " + std::to_string(i + 1), 52, kYellow);
        // The {:g} format drops trailing zeros: 2.5 reads "2.5" and 3.0 reads "3".
        ui.text("Distance", B, {{0.5f, 1.f}, {480.f, 50.f}, {0.f, -130.f}}, fmt::format("DRIVE {:g} KM", c.distance), 34);
        ui.text("NearMiss", B, {{0.5f, 1.f}, {480.f, 50.f}, {0.f, -185.f}},
                std::to_string(c.NeartoMiss) + " NEAR MISSES", 34);
        // Only a course with istimeActive set gets this line; on the others the space between the
        // near misses and the reward stays empty.
        if (c.istimeActive)
            ui.text("Speed", B, {{0.5f, 1.f}, {480.f, 50.f}, {0.f, -240.f}}, fmt::format("{:g} S ABOVE 80 KM/H", c.time), 34);
        ui.text("Reward", B, {{0.5f, 0.f}, {480.f, 50.f}, {0.f, 45.f}}, std::to_string(c.Reward) + " COINS", 34, kYellow);
        card.gameObject().addComponent<Shine>().setEnabled(false);
        // These three lists grow together, once per course, so entry i in each belongs to course
        // i. Skipping a push for one course would shift the later ones against the index that the
        // press sends.
        g->Challenge_Buttons.push_back(&card.gameObject());
        screen.buttons.push_back(&framed.frame);
        screen.highlighter.push_back(&frame);
    }
}

}  // namespace rb::scenes
