#include <string>

#include "art/art.h"
#include "game/run/game_manager.h"
#include "game/vehicle/camera_control.h"
#include "game/vehicle/camera_follow2.h"
#include "game/vehicle/camon.h"
#include "game/vehicle/inside_camera_follow.h"
#include "game/vehicle/my_player.h"
#include "game/vehicle/new_smooth_follow.h"
#include "game/vehicle/snow_camera.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particles.h"
#include "platform/store/prefs.h"
#include "scenes/gameplay/chapter_sky.h"
#include "scenes/gameplay/gameplay_parts.h"
#include "scenes/gameplay/lane_anchor.h"
#include "scenes/scene_kit.h"

namespace rb::scenes {
namespace {

using namespace rb::game;

GameObject& cameraObject(Scene& s, const std::string& name, float fov, const ChapterRecord& look, bool active) {
    GameObject& o = s.createObject(name);
    o.setTag("MainCamera");
    auto& cam = o.addComponent<Camera>();
    cam.fieldOfView = fov;
    cam.clearColor = rgba(look.sky);
    cam.fog = true;
    cam.fogColor = rgba(look.fog);
    cam.fogStart = 150.f;
    cam.fogEnd = 900.f;
    cam.farClip = 1500.f;
    o.setActive(active);
    return o;
}

// Every camera carries its own snowfall, so the snow chapter goes on snowing whichever view the
// player picks: a box of flakes around the view that travels with it; they drift down and rush past.
void snowfall(Scene& s, GameObject& camera, GameData& data) {
    GameObject& fall = s.createObject("Snowfall", &camera.transform());
    fall.transform().setLocalPosition({0.f, 6.f, 28.f});
    auto& snow = fall.addComponent<Particles>();
    snow.color = {1.f, 1.f, 1.f, 0.9f};
    snow.worldSpace = false;
    snow.additive = false;
    snow.emitBox = {70.f, 14.f, 60.f};
    snow.direction = {0.f, -0.5f, -1.f};
    snow.speed = 14.f;
    snow.spread = 0.1f;
    snow.lifetime = 3.f;
    snow.rate = 130.f;
    snow.size = snow.endSize = 0.22f;
    snow.prewarm = true;  // a view switched to in the snow is already snowing
    fall.setActive(false);
    camera.addComponent<SnowCamera>().chapterSelection = &data.catalogue.chapterSelection;
}

}  // namespace

// Chase (element 0 of the player cameras), zoom, dashboard, and the follow camera of the ending.
void buildCameras(Scene& s, GameData& data, GameManager& gm, const CarParts& car) {
    const ChapterRecord& look0 = data.catalogue.chapters.front();
    GameObject& chase = cameraObject(s, "ChaseCamera", 60.f, look0, true);
    // It turns after its anchor from where it stands, so it stands as the anchor will: facing the
    // car where the opening move begins in a run that opens on it, else as the chase view looks.
    // A mission's briefing holds the clock, and the car, in that first view.
    const bool opening = Prefs::current().getInt("cameraCounter", 0) == 0;
    chase.transform().setRotation(opening ? car.chaseStart : car.campos->transform().rotation());
    // The cameras that follow the car from outside are drawn moving with it between physics
    // steps; the ending's camera eases after the car on its own and is drawn where it stands.
    chase.getComponent<Camera>()->follows = car.campos;
    auto& follow2 = chase.addComponent<CameraFollow2>();
    follow2.rotationDamping = 4.f;
    snowfall(s, chase, data);
    gm.PlayerCameras = {&chase};

    GameObject& zoomCam = cameraObject(s, "zoomCamera", 60.f, look0, false);
    // Looking down enough that the car sits clear above the speed readout.
    zoomCam.transform().setLocalEulerAngles({10.f, 0.f, 0.f});
    snowfall(s, zoomCam, data);
    zoomCam.getComponent<Camera>()->follows = car.zoomPoint;
    auto& lane = zoomCam.addComponent<LaneAnchor>();
    lane.anchor = car.zoomPoint;
    lane.body = car.body;
    auto& control = zoomCam.addComponent<CameraControl>();
    control.cameralocations.push_back(car.zoomPoint);
    control.CameraFolder = &zoomCam;
    gm.zoomCamera = &zoomCam;

    GameObject& dashCam = cameraObject(s, "DashBoardCam", 65.f, look0, false);
    snowfall(s, dashCam, data);
    dashCam.getComponent<Camera>()->follows = car.dashPoint;
    auto& inside = dashCam.addComponent<InsideCameraFollow>();
    inside.target = car.dashPoint;
    inside.rotationDamping = 8.f;
    gm.DashBoardCam = &dashCam;
    // The run hangs the cockpit under the car's body when its camera shows; the steering wheel
    // goes with it, as the car model (and all under it) is hidden then.
    GameObject& dashboard = s.createObject("DashBoard");
    // The wheel turns about its own vertical axis; its column is raked toward the driver's eyes.
    // Its hub sits 0.3 m under the eye, so the rim stays below the driver's view of the road.
    if (GameObject* wheel = car.player->SteeringMove.get()) {
        GameObject& column = s.createObject("SteeringColumn", &dashboard.transform());
        column.transform().setLocalPosition({-0.35f, 0.75f + 0.72f, 0.45f});
        column.transform().setLocalEulerAngles({-70.f, 0.f, 0.f});
        wheel->transform().setParent(&column.transform(), false);
        wheel->transform().setLocalPosition(glm::vec3(0.f));
    }
    mesh(dashboard, "dashboard", Material::create("dashboard", {0.12f, 0.12f, 0.14f, 1.f}));
    GameObject& cockpitLight = s.createObject("CockpitLight", &dashboard.transform());
    auto& cl = cockpitLight.addComponent<Light>();
    cl.type = LightType::Point;
    cl.intensity = 0.4f;
    cockpitLight.setActive(false);
    dashboard.setActive(false);
    gm.DashBoard = &dashboard;
    dashCam.addComponent<camon>().scene_cam = &cockpitLight;
    GameObject& dashSound = s.createObject("dashboardsound");
    auto& dashSrc = dashSound.addComponent<AudioSource>();
    dashSrc.setClip(art::clip("cockpit_hum"));
    dashSrc.setLoop(true);
    dashSrc.setVolume(0.3f);
    dashSound.setActive(false);
    gm.dashboardsound = &dashSound;
    GameObject& lastCam = cameraObject(s, "LastCarCam", 55.f, look0, false);
    lastCam.setTag("Untagged");
    snowfall(s, lastCam, data);
    lastCam.addComponent<NewSmoothFollow>().SmoothTime = 0.6f;
    gm.LastCarCam = &lastCam;

    // Started after the run controller, which picks the chapter whose sky they all show.
    auto& sky = s.createObject("ChapterSky").addComponent<ChapterSky>();
    for (GameObject* c : {&chase, &zoomCam, &dashCam, &lastCam}) sky.cameras.push_back(c->getComponent<Camera>());
    sky.chapterSelection = &data.catalogue.chapterSelection;
    sky.chapters = &data.catalogue.chapters;

}

}  // namespace rb::scenes
