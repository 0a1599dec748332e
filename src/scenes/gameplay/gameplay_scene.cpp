#include "art/art.h"
#include "game/profile/game_stats.h"
#include "game/run/game_manager.h"
#include "game/vehicle/player_gear_system.h"
#include "platform/render/light.h"
#include "platform/ui/event_system.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/scene_list.h"
#include "scenes/ui_builder.h"

namespace rb::scenes {

using namespace rb::game;

void wireRunData(GameManager& gm, GameData& data) {
    Catalogue& cat = data.catalogue;
    gm.currentLevel = &cat.missions;
    gm.missionSelection = &cat.missionSelection;
    gm.currentchallenge = &cat.challenges;
    gm.challengeSelection = &cat.challengeSelection;
    gm.chapterSelection = &cat.chapterSelection;
    gm.minimumSpeedForGainScore = data.tuning.run.minimumSpeedForGainScore;
    gm.playerhealthcount = data.tuning.run.hearts;
    gm.boosterIncrement = data.tuning.run.boosterIncrement;
    gm.boosterNum = data.tuning.run.boosterNum;
    gm.privacyPolicyUrl = data.settings.links.privacyPage;
    gm.otherGameUrls.clear();
    for (std::size_t i = 0; i < data.settings.links.otherGames.size() && i < 3; ++i)
        gm.otherGameUrls.push_back(data.settings.links.otherGames[i].link);
}

// The run: sound, the car, the road, traffic and pickups, the cameras, then the canvas with the
// head-up display, the tutorial hints, the panels and the briefing (the canvas draws in this order). Each part wires the run
// controller's fields for what it makes; the catalogue records and the tuning are wired here.
void buildGameplayScene(Scene& s, GameData& data) {
    // The run controller comes first so that its start step (which picks the chapter and the
    // mission length) runs before the road's.
    GameObject& gmObj = s.createObject("GameManager");
    auto& gm = gmObj.addComponent<GameManager>();
    wireRunData(gm, data);

    s.createObject("GameStats").addComponent<GameStats>();
    s.createObject("EventSystem").addComponent<EventSystem>().padFrameSprite = art::sprite("highlight");

    GameObject& sun = s.createObject("Sun");
    sun.transform().setLocalEulerAngles({50.f, -30.f, 0.f});
    sun.addComponent<Light>().intensity = 1.1f;

    auto& gears = s.createObject("PlayerGearSystem").addComponent<PlayerGearSystem>();
    for (const GearTuning& g : data.tuning.gears) gears.currentGear.push_back({g.gearNo, g.speed, g.gearTorque});

    SoundsManager& sound = buildSound(s, gm);
    const CarParts car = buildCar(s, data, gm, sound);
    buildRoad(s, data, gm);
    buildTrafficAndPickups(s, data, gm, *car.body);
    buildCameras(s, data, gm, car);

    UiBuilder ui(s);
    Transform& canvas = ui.canvas("Canvas").transform();
    buildHud(ui, canvas, data, gm, *car.player);
    buildTutorial(ui, s, canvas);
    buildPanels(ui, canvas, data, gm);
    buildAdsAndServices(ui, s, canvas, data, gm);
    buildPauseSettings(ui, gm);  // over everything else on the pause panel
    buildBriefing(ui, canvas, data, gm);
}

}  // namespace rb::scenes
