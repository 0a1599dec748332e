#pragma once
// A small gameplay scene around the run controller: the car (its controller switched off so a
// test sets its speed), the cameras, pools, panels, texts, control choosers, the briefing panel
// and the sound controller, wired as the scene builder would. The scene is a build-list entry,
// so a test can load it again for a "next run".
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/vorpex_ad_controller.h"
#include "game/audio/sounds_manager.h"
#include "game/game_fixture.h"
#include "game/profile/catalogue.h"
#include "game/profile/game_stats.h"
#include "game/profile/splash.h"
#include "game/road/pickup_pooling.h"
#include "game/road/traffic_pooling.h"
#include "game/run/game_manager.h"
#include "game/run/level_description_script.h"
#include "game/vehicle/my_player.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/gameplay/gameplay_parts.h"

namespace rb::game::test {

class RunFixture : public rb::test::GameFixture {
protected:
    using Gametype = Splash::Gametype;

    RunFixture() {
        // The boot object lives outside the gameplay scene, as it does in the game.
        splash = &engine().createObject("Splash").addComponent<Splash>();
        fillCatalogue();
        engine().setBuildList({{"GamePlay", [this](Scene& s) { build(s); }}});
    }

    // Adds an empty "UI" scene, for tests that follow a run out to the menu.
    void addMenuScene() {
        engine().setBuildList({{"GamePlay", [this](Scene& s) { build(s); }},
                               {"UI", [](Scene& s) { s.createObject("MenuRoot"); }}});
    }
    // Loads the run scene for `type`; its start steps run with the first frame.
    void startRun(Gametype type) {
        splash->gametype = type;
        engine().loadSceneNow(0);
    }
    // Loads the scene again, as a restart or the next run does.
    void nextRun() {
        engine().loadSceneAsync("GamePlay");
        frames(2);
    }
    // Closes the briefing and lets the 0.05 s start of driving pass.
    void closeBriefing() {
        gm->LvlDesSkipCallback();
        seconds(0.1);
    }
    // Starts a run of `type` and lets driving begin (closing the briefing where there is one).
    void startDriving(Gametype type) {
        startRun(type);
        frames(1);
        if (type == Gametype::Mission || type == Gametype::Challenge)
            closeBriefing();
        else
            seconds(0.1);
        ASSERT_TRUE(gm->isGamePlayStart);
    }

    bool on(const Handle<GameObject>& o) const { return o->activeSelf(); }
    static glm::vec4 tintOf(const Handle<Button>& b) { return b->graphic()->color; }
    static float scaleOf(const Handle<Button>& b) { return b->transform().localScale().x; }

    // The game's tuning and settings with the catalogue of these tests, which the data owns as
    // the game keeps it for the process.
    GameData data = GameData::load(RB_TEST_DATA_DIR, std::string(RB_TEST_DATA_DIR) + "/settings.json");
    Gameplay_Missons& missions = data.catalogue.missions;
    MissionSelection& missionSelection = data.catalogue.missionSelection;
    GamePlay_Challenges& challenges = data.catalogue.challenges;
    ChallengeSelection& challengeSelection = data.catalogue.challengeSelection;
    ChapterSelection& chapterSelection = data.catalogue.chapterSelection;

    Splash* splash = nullptr;
    // Runs at the end of every build: a test changes the wiring here.
    std::function<void(GameManager&)> rewire;

    // --- What the last build made ---
    GameManager* gm = nullptr;
    MyPlayer* car = nullptr;
    SoundsManager* sounds = nullptr;
    Kesh_TrafficPooling* traffic = nullptr;
    PickUpPooling* pickups = nullptr;
    LevelDescriptionScript* briefing = nullptr;

private:
    void fillCatalogue() {
        // Mission 0: a running clock; mission 1: a clock that does not run.
        missions.MissionObjects = {
            {500, "Reach the finish", "First", 2500.f, 60.f, 0.f, true},
            {700, "Drive to the end", "Second", 3000.f, 45.f, 0.f, false},
        };
        missionSelection.MissionObjects = {{500, "Reach the finish in 60 seconds", "First", 1},
                                           {700, "Drive 3 km", "Second", 2}};
        // Course 0 has every target; course 1 has no speed target.
        challenges.ChallengeMode = {
            {5, 1000, "Course 1", 10, 3.f, 20.f, 0.f, true},
            {5, 1500, "Course 2", 5, 2.f, 0.f, 0.f, false},
            {5, 2000, "Course 3", 12, 4.5f, 12.5f, 0.f, true},
        };
        challengeSelection.MissionObjects = {{"One"}, {"Two"}, {"Three"}};
    }

    GameObject& object(Scene& s, const std::string& name, Transform* parent = nullptr,
                       bool active = true) {
        GameObject& o = s.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    Handle<Text> text(Scene& s, const std::string& name, Transform* parent = nullptr) {
        return &object(s, name, parent).addComponent<Text>();
    }
    Handle<Button> chooser(Scene& s, const std::string& name) {
        GameObject& o = object(s, name);
        o.addComponent<Image>();
        return &o.addComponent<Button>();
    }
    Handle<Image> filledImage(Scene& s, const std::string& name, Transform* parent = nullptr) {
        auto& image = object(s, name, parent).addComponent<Image>();
        image.filled = true;
        return &image;
    }
    Handle<AudioSource> source(Scene& s, const std::string& name, Transform* parent) {
        auto& src = object(s, name, parent).addComponent<AudioSource>();
        src.playOnAwake = false;
        src.setClip(AudioClip::silence(name, 1.f));
        src.setLoop(true);
        return &src;
    }

    void build(Scene& s) {
        // Sound controller.
        GameObject& soundObj = object(s, "SoundsManager");
        sounds = &soundObj.addComponent<SoundsManager>();
        sounds->audioSource = source(s, "audioSource", &soundObj.transform());
        sounds->EngineSource = source(s, "EngineSource", &soundObj.transform());
        sounds->bgSource = source(s, "bgSource", &soundObj.transform());
        sounds->boosterSource = source(s, "boosterSource", &soundObj.transform());
        sounds->pickUpSource = source(s, "pickUpSource", &soundObj.transform());

        // The car: its controller is switched off so that the tests own its speed.
        GameObject& carObj = object(s, "PlayerCar");
        car = &carObj.addComponent<MyPlayer>();
        car->setEnabled(false);
        car->playerBody = &object(s, "body", &carObj.transform());
        car->BodyCar = &object(s, "BodyCar", &car->playerBody->transform());

        // Pools: switched off, as the car is, so that only their references take part.
        traffic = &object(s, "Traffic").addComponent<Kesh_TrafficPooling>();
        pickups = &object(s, "PickUps").addComponent<PickUpPooling>();
        traffic->setEnabled(false);
        pickups->setEnabled(false);

        GameObject& gmObj = object(s, "GameManager");
        gm = &gmObj.addComponent<GameManager>();
        GameManager& g = *gm;

        auto panel = [&](const std::string& name) -> Handle<GameObject> {
            return &object(s, name, nullptr, false);
        };
        g.lvlFailPanel = panel("lvlFailPanel");
        g.lvlCompletePanel = panel("lvlCompletePanel");
        g.PausePanel = panel("PausePanel");
        g.AdLoadingPanel = panel("AdLoadingPanel");
        g.ReviveReward_Panel = panel("ReviveReward_Panel");
        g.ResumeCounter = &object(s, "ResumeCounter");  // run start hides it
        g.lvlEndImage = panel("lvlEndImage");
        g.HitImage = panel("HitImage");
        g.sideWaytextObj = panel("sideWaytextObj");
        g.timerImage = panel("timerImage");
        g.Distance_Meter = panel("Distance_Meter");
        g.AllgamePlayBtns = &object(s, "AllgamePlayBtns");
        for (int i = 0; i < 2; ++i) g.controlbtns.push_back(panel("controlbtns" + std::to_string(i)));
        for (int i = 0; i < 3; ++i)
            g.challengesObjs.push_back(panel("challengesObjs" + std::to_string(i)));

        // The briefing panel carries its text filler.
        GameObject& descObj = object(s, "levelDescription", nullptr, false);
        g.levelDescription = &descObj;
        briefing = &descObj.addComponent<LevelDescriptionScript>();
        briefing->title_text = text(s, "title_text", &descObj.transform());
        GameObject& missionGroup = object(s, "mission_objectives", &descObj.transform());
        GameObject& challengeGroup = object(s, "challenge_objectives", &descObj.transform());
        briefing->mission_objectives = &missionGroup;
        briefing->challenge_objectives = &challengeGroup;
        briefing->cr_distance = text(s, "cr_distance", &missionGroup.transform());
        briefing->cr_disc = text(s, "cr_disc", &missionGroup.transform());
        briefing->ch_distance_text = text(s, "ch_distance_text", &challengeGroup.transform());
        briefing->ch_nearmiss_text = text(s, "ch_nearmiss_text", &challengeGroup.transform());
        briefing->ch_time_text = text(s, "ch_time_text", &challengeGroup.transform());
        briefing->mission = &missionSelection;
        briefing->gp_mission = &missions;
        briefing->currentchallange = &challengeSelection;
        briefing->challengeSelection = &challenges;

        g.PlayerSpeedtxt = text(s, "PlayerSpeedtxt");
        g.Scoretxt = text(s, "Scoretxt");
        g.Distancetxt = text(s, "Distancetxt");
        g.LevelTimerTxt = text(s, "LevelTimerTxt");
        g.challengetimertxt = text(s, "challengetimertxt");
        g.challengedistance = text(s, "challengedistance");
        g.challengeNeartomisstxt = text(s, "challengeNeartomisstxt");
        g.Totalchallengetimertxt = text(s, "Totalchallengetimertxt");
        g.Totalchallengedistance = text(s, "Totalchallengedistance");
        g.TotalchallengeNeartomisstxt = text(s, "TotalchallengeNeartomisstxt");

        g.Player = &object(s, "Player");
        for (int i = 0; i < 3; ++i) g.Cars.push_back(&object(s, "Car" + std::to_string(i)));
        g.CarSpeed = {120, 150, 180};
        GameObject& sliderObj = object(s, "ProgressSlider", nullptr, false);
        g.ProgressSlider = &sliderObj.addComponent<Slider>();

        auto camera = [&](const std::string& name, bool active) -> Handle<GameObject> {
            GameObject& o = object(s, name, nullptr, active);
            o.addComponent<Camera>();
            return &o;
        };
        g.PlayerCameras = {camera("PlayerCamera", true)};
        g.zoomCamera = camera("zoomCamera", false);
        g.DashBoardCam = camera("DashBoardCam", false);
        g.DashBoard = panel("DashBoard");
        g.dashboardsound = panel("dashboardsound");
        g.LastCarCam = panel("LastCarCam");

        scenes::wireRunData(g, data);

        g.poolTraffic = traffic;
        g.poolPickUps = pickups;

        g.autoRaceControl = panel("autoRaceControl");
        g.ManualControl = panel("ManualControl");
        g.tiltContrlBtn = panel("tiltContrlBtn");
        g.autoRace_btn = chooser(s, "autoRace_btn");
        g.Manual_btn = chooser(s, "Manual_btn");
        g.tilt_Btn = chooser(s, "tilt_Btn");

        GameObject& healthBar = object(s, "PlayerHealthBar");
        g.PlayerHealthBar = &healthBar;
        for (int i = 0; i < 3; ++i)
            g.PlayerHealthHeart.push_back(&object(s, "Heart" + std::to_string(i), &healthBar.transform()));
        g.revive_filler = filledImage(s, "revive_filler", &g.ReviveReward_Panel->transform());
        // Gauge and nitro button of each control scheme; the gauges start empty.
        for (int i = 0; i < 3; ++i) {
            g.boosterfillimage.push_back(filledImage(s, "boosterfillimage" + std::to_string(i)));
            g.boosterfillimage.back()->setFillAmount(0.f);
            GameObject& nitro = object(s, "fillbtn" + std::to_string(i));
            nitro.addComponent<Image>();
            g.fillbtn.push_back(&nitro.addComponent<Button>());
        }
        for (int i = 0; i < 3; ++i) {
            g.boosterParticle.push_back(panel("boosterParticle" + std::to_string(i)));
            g.GearNitro.push_back(panel("GearNitro" + std::to_string(i)));
        }
        sounds->crashSound = AudioClip::silence("crashSound", 0.5f);
        sounds->OutClip = AudioClip::silence("OutClip", 0.5f);
        sounds->Right = AudioClip::silence("Right", 0.5f);
        g.chunksEnviroments = &object(s, "chunksEnviroments");
        g.trafficSpwaner = &object(s, "trafficSpwaner");
        g.EngineSource = sounds->EngineSource;
        g.SoundMg = sounds;
        if (rewire) rewire(g);
    }
};

}  // namespace rb::game::test
