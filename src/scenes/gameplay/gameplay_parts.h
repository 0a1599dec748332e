#pragma once
// The parts of the gameplay scene, one builder file each, in the order the scene makes them
// (gameplay_scene.cpp calls them; the order is also the order components step in). Each part
// wires the run controller's fields where it makes their objects and returns what later parts
// need of it.
#include <array>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "game/profile/game_data.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "scenes/ui_builder.h"

namespace rb::game {
class GameManager;
class MyPlayer;
class SoundsManager;
class Kesh_TrafficPooling;
class PickUpPooling;
}  // namespace rb::game

namespace rb::scenes {

// gameplay_scene.cpp: what the run controller takes from the data rather than from an object of
// the scene: the catalogue records, the tuning and the link targets. Test scenes wire their run
// controller through this too.
void wireRunData(game::GameManager& gm, game::GameData& data);

// sound.cpp: the sound controller with its sources and clips.
game::SoundsManager& buildSound(Scene& s, game::GameManager& gm);

// car.cpp: the player's car with its bodies, lights, trails, nitro effects, pickups and camera
// anchors. The drawn car stands on the road while its physics boxes ride at the root's height:
// what is drawn of it (bodies, wheels, cockpit) hangs this far below the boxes.
constexpr float kCarVisualDrop = -0.5f;
struct CarParts {
    GameObject* root = nullptr;
    GameObject* body = nullptr;
    GameObject* model = nullptr;
    game::MyPlayer* player = nullptr;
    GameObject* campos = nullptr;
    GameObject* zoomPoint = nullptr;
    GameObject* dashPoint = nullptr;
    // Which way the chase camera faces where its anchor's opening move begins.
    glm::quat chaseStart{1.f, 0.f, 0.f, 0.f};
};
CarParts buildCar(Scene& s, game::GameData& data, game::GameManager& gm, game::SoundsManager& sound);

// road.cpp: the start sections and chunk templates of the four chapters under the streamer.
GameObject& buildRoad(Scene& s, game::GameData& data, game::GameManager& gm);

// traffic.cpp: the lane markers, the traffic pool with its four kinds of car and the pickup pool
// with its coin and nitro groups. Side scrapes throw their sparks at the car's body.
void buildTrafficAndPickups(Scene& s, game::GameData& data, game::GameManager& gm, GameObject& playerBody);

// cameras.cpp: chase, zoom and dashboard cameras and the follow camera of the ending.
void buildCameras(Scene& s, game::GameData& data, game::GameManager& gm, const CarParts& car);

// hud.cpp: the driving controls of each scheme and the head-up display.
void buildHud(UiBuilder& ui, Transform& canvas, game::GameData& data, game::GameManager& gm, game::MyPlayer& player);

// panels.cpp: pause, ad loading, revive, the two result panels and the resume countdown.
void buildPanels(UiBuilder& ui, Transform& canvas, game::GameData& data, game::GameManager& gm);
// settings.cpp: the settings opened from the pause panel, laid over all the panel holds.
void buildPauseSettings(UiBuilder& ui, game::GameManager& gm);

// ads.cpp: the interstitial points, the cross-promotion panels and the analytics relays, over
// the panels made above.
void buildAdsAndServices(UiBuilder& ui, Scene& s, Transform& canvas, game::GameData& data, game::GameManager& gm);

// briefing.cpp: the tutorial hints (made before the panels, so they lie under them) and the
// level briefing.
void buildTutorial(UiBuilder& ui, Scene& s, Transform& canvas);
void buildBriefing(UiBuilder& ui, Transform& canvas, game::GameData& data, game::GameManager& gm);

}  // namespace rb::scenes
