#include <string>

#include "game/menus/car_rotate_garage.h"
#include "game/menus/garage_orbit.h"
#include "game/menus/main_menu_script.h"
#include "game/menus/pinch_zoom.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/scene_kit.h"

namespace rb::scenes {

using namespace rb::game;

namespace {

// The turntable stands apart from the podium, so each camera sees only its own cars.
const glm::vec3 kPodium{0.f, 0.f, 0.f};
const glm::vec3 kTurntable{60.f, 0.f, 0.f};

// One body per catalogue car, as the run paints them, with its headlights.
GameObject& carBody(Menu& m, const std::string& name, Transform& parent, std::size_t i, GameObject** lights) {
    const std::string id = std::to_string(i);
    GameObject& car = meshObject(m.s, name, parent, glm::vec3(0.f), glm::vec3(1.f), "car_" + id,
                                 Material::create("car_paint_" + id, carPaint(i)));
    auto tyre = Material::create("tyre", {0.08f, 0.08f, 0.08f, 1.f});
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.35f, 1.35f})
            meshObject(m.s, "Wheel", car.transform(), {x, 0.35f, z}, {0.3f, 0.7f, 0.7f}, "wheel", tyre);
    if (lights) {
        GameObject& l = m.s.createObject("headlights", &car.transform());
        auto lamp = Material::create("headlight", {1.f, 0.97f, 0.85f, 1.f});
        lamp->emissionColor = {1.f, 0.97f, 0.85f, 1.f};
        lamp->enableKeyword("_EMISSION");
        // Over the body's own lamps, lens forward.
        if (const auto at = art::lampsOn("car_" + id)) {
            for (int side : {-1, 1}) {
                GameObject& lens = meshObject(m.s, "Lamp", l.transform(), {side * at->x, at->y, at->front + 0.01f},
                                              {2.f * at->halfWidth, 0.15f, 0.05f}, "light_strip", lamp);
                lens.transform().setLocalEulerAngles({0.f, 180.f, 0.f});
            }
            auto& spot = m.s.createObject("Beam", &l.transform()).addComponent<Light>();
            spot.type = LightType::Spot;
            spot.range = 12.f;
            spot.spotAngle = 50.f;
            spot.gameObject().transform().setLocalPosition({0.f, at->y + 0.05f, at->front + 0.2f});
        }
        l.setActive(false);
        *lights = &l;
    }
    car.setActive(false);
    return car;
}

}  // namespace

void buildShowroom(Menu& m) {
    Scene& s = m.s;
    MainMenuScript& menu = m.menu;
    GameObject& sun = s.createObject("Sun");
    sun.transform().setLocalEulerAngles({45.f, -35.f, 0.f});
    sun.addComponent<Light>().intensity = 1.05f;
    GameObject& room = s.createObject("Showroom");
    meshObject(s, "Floor", room.transform(), {30.f, -0.05f, 0.f}, {140.f, 0.1f, 60.f}, "showroom_floor",
               Material::create("showroom_floor", {0.2f, 0.22f, 0.26f, 1.f}));

    // The home view: the chosen car on its podium, seen three-quarters from the front.
    meshObject(s, "Podium", room.transform(), kPodium + glm::vec3(0.f, -0.02f, 0.f), {7.f, 0.12f, 7.f}, "podium",
               Material::create("podium", {0.55f, 0.57f, 0.62f, 1.f}));
    GameObject& spawner = s.createObject("carspawner");
    spawner.transform().setLocalPosition(kPodium);
    menu.carspawner = &spawner;
    GameObject& menuCars = s.createObject("carObject");
    menu.carObject = &menuCars;
    m.menuCars = &menuCars;
    for (std::size_t i = 0; i < m.data.catalogue.cars.size(); ++i) {
        GameObject& car = carBody(m, "PlayerCar_" + std::to_string(i), menuCars.transform(), i, nullptr);
        car.transform().setLocalEulerAngles({0.f, 215.f, 0.f});
        menu.PlayerCars.push_back(&car);
    }
    GameObject& menuCam = s.createObject("MenuCamera");
    menuCam.setTag("MainCamera");
    menuCam.transform().setLocalPosition(kPodium + glm::vec3(0.f, 2.6f, -8.5f));
    menuCam.transform().setLocalEulerAngles({12.f, 0.f, 0.f});
    auto& cam = menuCam.addComponent<Camera>();
    cam.fieldOfView = 45.f;
    cam.clearColor = {0.1f, 0.14f, 0.22f, 1.f};
    cam.depth = 1.f;  // drawn while on: the garage rig stays up behind it
    menu.MenuCamera = &menuCam;

    // The garage: every car on the turntable, one shown at a time.
    meshObject(s, "Turntable", room.transform(), kTurntable + glm::vec3(0.f, -0.02f, 0.f), {8.f, 0.12f, 8.f},
               "turntable", Material::create("turntable", {0.35f, 0.37f, 0.42f, 1.f}));
    GameObject& garageCars = s.createObject("GarageCars");
    garageCars.transform().setLocalPosition(kTurntable);
    garageCars.setActive(false);  // brought out a moment after the garage opens
    m.garageCars = &garageCars;
    for (std::size_t i = 0; i < m.data.catalogue.cars.size(); ++i) {
        GameObject* lights = nullptr;
        GameObject& car = carBody(m, "GarageCar_" + std::to_string(i), garageCars.transform(), i, &lights);
        car.transform().setLocalEulerAngles({0.f, 215.f, 0.f});  // the orbit starts on its front three-quarters
        m.garageCarList.push_back(&car);
        m.headlights.push_back(lights);
    }
    GameObject& target = s.createObject("GarageTarget");
    target.transform().setLocalPosition(kTurntable + glm::vec3(0.f, 0.8f, 0.f));

    // Two rigs in one: the pivot turns by itself and under a drag on the garage, the camera on it
    // orbits with one finger and zooms with two.
    GameObject& rig = s.createObject("GarageCamera");
    rig.transform().setLocalPosition(target.transform().localPosition());
    auto& turn = rig.addComponent<Car_Rotate_Garage>();
    turn.target = &target;
    turn.autoRotateOn = true;
    turn.autoRotateSpeed = 0.3f;
    turn.distance = turn.distanceMin = turn.distanceMax = 0.f;  // it turns in place
    GameObject& eye = s.createObject("GarageOrbitCamera", &rig.transform());
    auto& garageCam = eye.addComponent<Camera>();
    garageCam.fieldOfView = 60.f;  // eases to the garage's target
    garageCam.clearColor = {0.08f, 0.1f, 0.15f, 1.f};
    auto& pinch = eye.addComponent<PinchZoom>();
    auto& orbit = eye.addComponent<garageOrbit>();
    orbit.target = &target;
    orbit.touchZoom = &pinch;
    orbit.distance = 10.f;
    orbit.distanceMin = 6.f;
    orbit.distanceMax = 14.f;
    orbit.yMinLimit = 2.f;  // never below the floor
    orbit.yMaxLimit = 60.f;
    // Where the orbit starts (20 degrees up, at its distance): the frame that switches the garage
    // on draws before the orbit's first step, and would otherwise look out from inside the car.
    const glm::quat startView = Transform::euler({20.f, 0.f, 0.f});
    eye.transform().setLocalRotation(startView);
    eye.transform().setLocalPosition(startView * glm::vec3(0.f, 0.f, -orbit.distance));
    rig.setActive(false);
    menu.GarageCamera = &rig;
    m.garageCamera = &garageCam;
    m.garageRig = &turn;
}

}  // namespace rb::scenes
