#include <string>

#include "art/art.h"
#include "game/road/side_cut_score_script.h"
#include "game/run/game_manager.h"
#include "game/run/pause_on_focus_loss.h"
#include "game/vehicle/my_player.h"
#include "platform/ui/pad_press.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {
// The pad works these itself; its d-pad steers while they are on screen.
void padButton(Button& b, PadButton pad) {
    b.navigable = false;
    b.gameObject().addComponent<PadPress>().button = pad;
}
}  // namespace

// Each scheme's driving controls sit right under a "Controller Buttons" object of their panel
// (touches on them make no click); the head-up display, the hit flash and the finish banner lie
// over them.
void buildHud(UiBuilder& ui, Transform& C, GameData& data, GameManager& gm, MyPlayer& player) {
    GameObject& allBtns = ui.fill("AllgamePlayBtns", C);
    gm.AllgamePlayBtns = &allBtns;
    gm.controlbtns = {&allBtns};
    GameObject& controls = ui.fill("DrivingControls", allBtns.transform());
    MyPlayer* p = &player;
    // The click player looks at a pressed control's parent only, so the buttons go right under it.
    auto buttonsOf = [&](GameObject& panel) -> Transform& {
        return ui.fill("Controller Buttons", panel.transform()).transform();
    };
    auto steer = [&](Transform& P, bool accel) {
        ui.holdButton("LeftClick", P, {{0.f, 0.f}, {220.f, 220.f}, {170.f, 170.f}}, "<", [p](bool on) { p->LeftClick(on); });
        ui.holdButton("RightClick", P, {{0.f, 0.f}, {220.f, 220.f}, {420.f, 170.f}}, ">", [p](bool on) { p->RightClick(on); });
        ui.holdButton("BreakPress", P, {{1.f, 0.f}, {220.f, 220.f}, {-420.f, 170.f}}, "BRAKE",
                      [p](bool on) { p->BreakPress(on); });
        if (accel)
            ui.holdButton("SpeedCar", P, {{1.f, 0.f}, {220.f, 260.f}, {-170.f, 190.f}}, "GAS",
                          [p](bool on) { p->SpeedCar(on); });
    };
    GameObject& autoPanel = ui.fill("autoRaceControl", controls.transform());
    Transform& autoBtns = buttonsOf(autoPanel);
    steer(autoBtns, false);
    gm.autoRaceControl = &autoPanel;
    GameObject& manualPanel = ui.fill("ManualControl", controls.transform(), false);
    Transform& manualBtns = buttonsOf(manualPanel);
    steer(manualBtns, true);
    gm.ManualControl = &manualPanel;
    GameObject& tiltPanel = ui.fill("tiltContrlBtn", controls.transform(), false);
    gm.tiltContrlBtn = &tiltPanel;
    Transform& tiltBtns = buttonsOf(tiltPanel);
    ui.holdButton("BreakPress", tiltBtns, {{1.f, 0.f}, {220.f, 220.f}, {-420.f, 170.f}}, "BRAKE",
                  [p](bool on) { p->BreakPress(on); });
    ui.holdButton("SpeedCar", tiltBtns, {{1.f, 0.f}, {220.f, 260.f}, {-170.f, 190.f}}, "GAS",
                  [p](bool on) { p->SpeedCar(on); });
    GameManager* g = &gm;
    for (Transform* btns : {&autoBtns, &manualBtns, &tiltBtns}) {
        // The nitro button and its gauge; the booster fills and fires them.
        Button& nitro = ui.button("BoosterBtn", *btns, {{1.f, 0.f}, {180.f, 180.f}, {-170.f, 430.f}}, "NOS",
                                  [g] { g->BoosterCallBack(); });
        nitro.interactable = false;
        padButton(nitro, PadButton::X);
        Image& fillImg = ui.image("BoosterFill", nitro.gameObject().transform(), {{0.5f, 0.5f}, {180.f, 180.f}, {0.f, 0.f}},
                                  "ring", {0.3f, 0.7f, 1.f, 1.f});
        fillImg.filled = true;
        fillImg.fillMethod = FillMethod::Radial360;
        fillImg.setFillAmount(0.f);
        gm.fillbtn.push_back(&nitro);
        gm.boosterfillimage.push_back(&fillImg);
    }
    Button& pause = ui.button("PasueBtnClick", allBtns.transform(), {{0.f, 1.f}, {150.f, 150.f}, {110.f, -110.f}}, "II",
                              [g] { g->PasueBtnClick(); });
    padButton(pause, PadButton::Start);
    allBtns.addComponent<PauseOnFocusLoss>().pauseButton = &pause;
    padButton(ui.button("ChangeCamera", allBtns.transform(), {{1.f, 1.f}, {150.f, 150.f}, {-110.f, -110.f}}, "CAM",
                        [g] { g->ChangeCamera(); }),
              PadButton::Y);

    GameObject& hud = ui.fill("Hud", C);
    gm.PlayerSpeedtxt = &ui.text("PlayerSpeedtxt", hud.transform(), {{0.5f, 0.f}, {300.f, 90.f}, {0.f, 90.f}}, "0", 72);
    ui.text("SpeedUnit", hud.transform(), {{0.5f, 0.f}, {200.f, 40.f}, {0.f, 35.f}}, "KM/H", 30);
    gm.Scoretxt = &ui.text("Scoretxt", hud.transform(), {{0.f, 1.f}, {360.f, 70.f}, {200.f, -60.f}}, "0", 48);
    GameObject& distMeter = ui.element("Distance_Meter", hud.transform(), {{0.f, 1.f}, {360.f, 70.f}, {200.f, -140.f}});
    gm.Distance_Meter = &distMeter;
    gm.Distancetxt = &ui.text("Distancetxt", distMeter.transform(), {{0.5f, 0.5f}, {360.f, 70.f}, {0.f, 0.f}}, "0", 44);
    GameObject& timerImage = ui.element("timerImage", hud.transform(), {{0.5f, 1.f}, {260.f, 90.f}, {0.f, -70.f}}, false);
    auto& timerBack = timerImage.addComponent<Image>();
    timerBack.sprite = art::sprite("timer");
    timerBack.color = {0.f, 0.f, 0.f, 0.55f};  // the white seconds stand out on it
    gm.timerImage = &timerImage;
    gm.LevelTimerTxt = &ui.text("LevelTimerTxt", timerImage.transform(), {{0.5f, 0.5f}, {260.f, 90.f}, {0.f, 0.f}}, "0", 56);
    Slider& progress = ui.slider("ProgressSlider", hud.transform(), {{0.5f, 1.f}, {800.f, 24.f}, {0.f, -150.f}});
    progress.gameObject().setActive(false);
    gm.ProgressSlider = &progress;

    GameObject& challengeHud = ui.element("ChallengeHud", hud.transform(), {{1.f, 1.f}, {420.f, 260.f}, {-380.f, -300.f}}, false);
    gm.challengesObjs = {&challengeHud};
    Transform& CH = challengeHud.transform();
    // Each target: what the run has so far, and the course's total.
    auto pairOf = [&](const std::string& a, const std::string& b, float y, Handle<Text>& left, Handle<Text>& right) {
        left = &ui.text(a, CH, {{0.5f, 1.f}, {200.f, 60.f}, {-100.f, y}}, "0", 40);
        right = &ui.text(b, CH, {{0.5f, 1.f}, {200.f, 60.f}, {100.f, y}}, "/ 0", 40);
    };
    pairOf("challengetimertxt", "Totalchallengetimertxt", -40.f, gm.challengetimertxt, gm.Totalchallengetimertxt);
    pairOf("challengedistance", "Totalchallengedistance", -120.f, gm.challengedistance, gm.Totalchallengedistance);
    pairOf("challengeNeartomisstxt", "TotalchallengeNeartomisstxt", -200.f, gm.challengeNeartomisstxt,
           gm.TotalchallengeNeartomisstxt);

    GameObject& healthBar = ui.element("PlayerHealthBar", hud.transform(), {{0.f, 1.f}, {300.f, 80.f}, {200.f, -230.f}}, false);
    gm.PlayerHealthBar = &healthBar;
    for (int i = 0; i < data.tuning.run.hearts; ++i) {
        Image& heart = ui.image("Heart_" + std::to_string(i), healthBar.transform(),
                                {{0.f, 0.5f}, {80.f, 80.f}, {50.f + 90.f * i, 0.f}}, "heart", {0.9f, 0.1f, 0.15f, 1.f});
        gm.PlayerHealthHeart.push_back(&heart.gameObject());
    }
    GameObject& sideText = ui.element("sideWaytextObj", hud.transform(), {{0.5f, 0.5f}, {400.f, 100.f}, {0.f, 220.f}}, false);
    Text& sideScore = ui.text("SideWayScore", sideText.transform(), {{0.5f, 0.5f}, {400.f, 100.f}, {0.f, 0.f}}, "100+", 64, kYellow);
    sideText.addComponent<SideCutScoreScript>().sideWayScoreTxt = &sideScore;
    gm.sideWaytextObj = &sideText;
    Image& hit = ui.image("HitImage", C, {{0.5f, 0.5f}, {1920.f, 1080.f}, {0.f, 0.f}}, "flash", {1.f, 0.f, 0.f, 0.35f});
    hit.gameObject().setActive(false);
    gm.HitImage = &hit.gameObject();
    GameObject& endImage = ui.element("lvlEndImage", C, {{0.5f, 0.5f}, {900.f, 220.f}, {0.f, 120.f}}, false);
    endImage.addComponent<Image>().sprite = art::sprite("finish_banner");
    gm.lvlEndImage = &endImage;
    ui.text("Label", endImage.transform(), {{0.5f, 0.5f}, {900.f, 220.f}, {0.f, 0.f}}, "FINISH", 110, kYellow);

}

}  // namespace rb::scenes
