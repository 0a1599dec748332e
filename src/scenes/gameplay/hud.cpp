#include <optional>
#include <string>

#include "art/art.h"
#include "game/road/side_cut_score_script.h"
#include "game/run/game_manager.h"
#include "game/run/pause_on_leave.h"
#include "game/vehicle/my_player.h"
#include "platform/ui/pad_press.h"
#include "scenes/ads/ads_kit.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::scenes {

using namespace rb::game;

namespace {
// The pad works these itself; its d-pad steers while they are on screen. The key is the
// keyboard's way to the same button.
void padButton(Button& b, PadButton pad, std::optional<Key> key = std::nullopt) {
    b.navigable = false;
    PadPress& press = b.gameObject().addComponent<PadPress>();
    press.button = pad;
    press.key = key;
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
    // Steering bottom-left, brake and gas bottom-right, within a thumb's reach on a phone.
    auto arrowOn = [&](EventTrigger& t, const char* sprite) {
        ui.image("Icon", t.transform(), {{0.5f, 0.5f}, {120.f, 120.f}, {0.f, 0.f}}, sprite, kInk);
    };
    auto brake = [&](Transform& P) {
        ui.holdButton("BreakPress", P, {{1.f, 0.f}, {220.f, 220.f}, {-420.f, 170.f}}, "BRAKE",
                      [p](bool on) { p->BreakPress(on); });
    };
    auto gas = [&](Transform& P) {
        ui.holdButton("SpeedCar", P, {{1.f, 0.f}, {200.f, 250.f}, {-160.f, 185.f}}, "GAS", [p](bool on) { p->SpeedCar(on); });
    };
    auto steer = [&](Transform& P, bool accel) {
        arrowOn(ui.holdButton("LeftClick", P, {{0.f, 0.f}, {220.f, 220.f}, {170.f, 170.f}}, "", [p](bool on) { p->LeftClick(on); }),
                "arrow_left");
        arrowOn(ui.holdButton("RightClick", P, {{0.f, 0.f}, {220.f, 220.f}, {420.f, 170.f}}, "", [p](bool on) { p->RightClick(on); }),
                "arrow_right");
        brake(P);
        if (accel) gas(P);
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
    brake(tiltBtns);
    gas(tiltBtns);
    GameManager* g = &gm;
    for (Transform* btns : {&autoBtns, &manualBtns, &tiltBtns}) {
        // The nitro button and its gauge; the booster fills and fires them.
        Button& nitro = ui.button("BoosterBtn", *btns, {{1.f, 0.f}, {170.f, 170.f}, {-160.f, 430.f}}, "NOS",
                                  [g] { g->BoosterCallBack(); });
        nitro.gameObject().getComponent<Image>()->sprite = art::sprite("button_round");
        nitro.interactable = false;
        padButton(nitro, PadButton::X, Key::Space);
        // The gauge rings the button.
        Image& fillImg = ui.image("BoosterFill", nitro.gameObject().transform(), {{0.5f, 0.5f}, {200.f, 200.f}, {0.f, 0.f}},
                                  "ring", {0.25f, 0.65f, 1.f, 1.f});
        fillImg.filled = true;
        fillImg.fillMethod = FillMethod::Radial360;
        fillImg.setFillAmount(0.f);
        gm.fillbtn.push_back(&nitro);
        gm.boosterfillimage.push_back(&fillImg);
    }
    Button& pause = ui.button("PasueBtnClick", allBtns.transform(), {{0.f, 1.f}, {130.f, 130.f}, {95.f, -95.f}}, "",
                              [g] {
                                  g->PasueBtnClick();
                                  // The first pause of each way to play opens its panel a second
                                  // late: the loading cover shows the press was taken meanwhile,
                                  // and the wait's end takes it away.
                                  if (!g->isGamePause && g->AdLoadingPanel) g->AdLoadingPanel->setActive(true);
                              });
    ui.icon(pause, "pause", {80.f, 80.f});
    padButton(pause, PadButton::Start);
    allBtns.addComponent<PauseOnLeave>().pauseButton = &pause;
    Button& camera = ui.button("ChangeCamera", allBtns.transform(), {{1.f, 1.f}, {130.f, 130.f}, {-95.f, -95.f}}, "",
                               [g] { g->ChangeCamera(); });
    ui.icon(camera, "camera", {84.f, 84.f});
    padButton(camera, PadButton::Y, Key::C);

    // The head-up display reads over the moving road: its texts are outlined.
    GameObject& hud = ui.fill("Hud", C);
    Transform& H = hud.transform();
    auto hudText = [&](const std::string& name, Transform& parent, const Place& at, const std::string& content, int size,
                       TextAnchor align = TextAnchor::MiddleCenter, glm::vec4 colour = glm::vec4(1.f)) -> Text& {
        Text& t = ui.text(name, parent, at, content, size, colour);
        t.alignment = align;
        t.outlineWidth = 3.f;
        return t;
    };
    gm.PlayerSpeedtxt = &hudText("PlayerSpeedtxt", H, {{0.5f, 0.f}, {320.f, 110.f}, {0.f, 118.f}}, "0", 96);
    hudText("SpeedUnit", H, {{0.5f, 0.f}, {200.f, 40.f}, {0.f, 40.f}}, "KM/H", 30);

    // Score and distance on a plate beside the pause button.
    GameObject& plate = ui.element("ScorePlate", H, {{0.f, 1.f}, {400.f, 150.f}, {390.f, -100.f}});
    {
        Image& back = plate.addComponent<Image>();
        back.sprite = art::sprite("panel");
        back.color = {0.f, 0.f, 0.f, 0.35f};
        back.raycastTarget = false;
    }
    Transform& SP = plate.transform();
    hudText("ScoreCaption", SP, {{0.f, 1.f}, {150.f, 60.f}, {95.f, -40.f}}, "SCORE", 28, TextAnchor::MiddleLeft,
            {0.8f, 0.85f, 0.95f, 1.f});
    gm.Scoretxt = &hudText("Scoretxt", SP, {{1.f, 1.f}, {210.f, 64.f}, {-125.f, -40.f}}, "0", 48, TextAnchor::MiddleRight);
    GameObject& distMeter = ui.element("Distance_Meter", SP, {{0.5f, 0.f}, {400.f, 70.f}, {0.f, 40.f}});
    gm.Distance_Meter = &distMeter;
    hudText("DistanceCaption", distMeter.transform(), {{0.f, 0.5f}, {150.f, 60.f}, {95.f, 0.f}}, "KM", 28,
            TextAnchor::MiddleLeft, {0.8f, 0.85f, 0.95f, 1.f});
    gm.Distancetxt = &hudText("Distancetxt", distMeter.transform(), {{1.f, 0.5f}, {210.f, 64.f}, {-125.f, 0.f}}, "0", 44,
                              TextAnchor::MiddleRight);
    // A challenge counts its distance among its targets and the run hides the meter: the plate
    // then holds the score alone, its top edge where it was, instead of a blank row.
    {
        Handle<RectTransform> rt(*plate.getComponent<RectTransform>());
        const glm::vec2 full = rt->sizeDelta, at = rt->anchoredPosition;
        constexpr float kScoreOnly = 85.f;
        auto& events = relay(distMeter).events;
        events.onEnable.add([rt, full, at] {
            if (rt) rt->sizeDelta = full, rt->anchoredPosition = at;
        });
        events.onDisable.add([rt, full, at] {
            if (rt) rt->sizeDelta = {full.x, kScoreOnly}, rt->anchoredPosition = at + glm::vec2(0.f, (full.y - kScoreOnly) / 2.f);
        });
    }

    // The mission clock and the way to the finish, top middle.
    GameObject& timerImage = ui.element("timerImage", H, {{0.5f, 1.f}, {260.f, 86.f}, {0.f, -72.f}}, false);
    {
        Image& back = timerImage.addComponent<Image>();
        back.sprite = art::sprite("timer");
        back.color = {0.f, 0.f, 0.f, 0.45f};
    }
    gm.timerImage = &timerImage;
    gm.LevelTimerTxt = &hudText("LevelTimerTxt", timerImage.transform(), {{0.5f, 0.5f}, {240.f, 80.f}, {0.f, 0.f}}, "0", 56);
    Slider& progress = ui.slider("ProgressSlider", H, {{0.5f, 1.f}, {680.f, 22.f}, {0.f, -146.f}});
    progress.gameObject().getComponent<Image>()->color = {0.f, 0.f, 0.f, 0.4f};
    if (Transform* fill = progress.transform().find("Fill")) fill->gameObject().getComponent<Image>()->color = kYellow;
    progress.gameObject().setActive(false);
    gm.ProgressSlider = &progress;

    // A challenge's three targets under the camera button: what the run has, and the total.
    GameObject& challengeHud = ui.element("ChallengeHud", H, {{1.f, 1.f}, {430.f, 250.f}, {-255.f, -330.f}}, false);
    {
        Image& back = challengeHud.addComponent<Image>();
        back.sprite = art::sprite("panel");
        back.color = {0.f, 0.f, 0.f, 0.35f};
    }
    gm.challengesObjs = {&challengeHud};
    Transform& CH = challengeHud.transform();
    auto pairOf = [&](const std::string& a, const std::string& b, const char* caption, float y, Handle<Text>& left,
                      Handle<Text>& right) {
        hudText(std::string(a) + "Caption", CH, {{0.f, 1.f}, {120.f, 60.f}, {75.f, y}}, caption, 26, TextAnchor::MiddleLeft,
                {0.8f, 0.85f, 0.95f, 1.f});
        // A space short of the total, so "20 / 20 S" does not read "20/ 20 S".
        left = &hudText(a, CH, {{0.f, 1.f}, {130.f, 60.f}, {200.f, y}}, "0", 38, TextAnchor::MiddleRight);
        right = &hudText(b, CH, {{0.f, 1.f}, {140.f, 60.f}, {350.f, y}}, "/ 0", 32, TextAnchor::MiddleLeft,
                         {0.85f, 0.88f, 0.95f, 1.f});
    };
    pairOf("challengetimertxt", "Totalchallengetimertxt", "TIME", -45.f, gm.challengetimertxt, gm.Totalchallengetimertxt);
    pairOf("challengedistance", "Totalchallengedistance", "KM", -125.f, gm.challengedistance, gm.Totalchallengedistance);
    pairOf("challengeNeartomisstxt", "TotalchallengeNeartomisstxt", "NEAR", -205.f, gm.challengeNeartomisstxt,
           gm.TotalchallengeNeartomisstxt);

    GameObject& healthBar = ui.element("PlayerHealthBar", H, {{0.f, 1.f}, {290.f, 80.f}, {175.f, -230.f}}, false);
    gm.PlayerHealthBar = &healthBar;
    for (int i = 0; i < data.tuning.run.hearts; ++i) {
        Image& heart = ui.image("Heart_" + std::to_string(i), healthBar.transform(),
                                {{0.f, 0.5f}, {76.f, 76.f}, {45.f + 90.f * i, 0.f}}, "heart", {0.92f, 0.12f, 0.18f, 1.f});
        gm.PlayerHealthHeart.push_back(&heart.gameObject());
    }
    GameObject& sideText = ui.element("sideWaytextObj", H, {{0.5f, 0.5f}, {420.f, 110.f}, {0.f, 140.f}}, false);
    Text& sideScore = hudText("SideWayScore", sideText.transform(), {{0.5f, 0.5f}, {420.f, 110.f}, {0.f, 0.f}}, "100+", 72,
                              TextAnchor::MiddleCenter, kYellow);
    sideScore.outlineWidth = 5.f;
    sideText.addComponent<SideCutScoreScript>().sideWayScoreTxt = &sideScore;
    gm.sideWaytextObj = &sideText;
    // The hit flash covers the screen at any shape; the finish banner stands over the road.
    GameObject& hitObj = ui.fill("HitImage", C, false);
    Image& hit = hitObj.addComponent<Image>();
    hit.sprite = art::sprite("flash");
    hit.color = {1.f, 0.f, 0.f, 0.55f};
    hit.raycastTarget = false;
    gm.HitImage = &hitObj;
    GameObject& endImage = ui.element("lvlEndImage", C, {{0.5f, 0.5f}, {900.f, 220.f}, {0.f, 120.f}}, false);
    endImage.addComponent<Image>().sprite = art::sprite("finish_banner");
    gm.lvlEndImage = &endImage;
    Text& finish = ui.text("Label", endImage.transform(), {{0.5f, 0.5f}, {560.f, 180.f}, {0.f, 0.f}}, "FINISH", 110, kYellow);
    finish.outlineWidth = 4.f;
}

}  // namespace rb::scenes
