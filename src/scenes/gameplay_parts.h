#pragma once
// Pieces of the gameplay scene that have their own file.
#include "game/profile/game_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace rb::game {
class Kesh_TrafficPooling;
class PickUpPooling;
}  // namespace rb::game

namespace rb::scenes {

struct TrafficParts {
    GameObject* trafficSpawner = nullptr;
    game::Kesh_TrafficPooling* trafficPool = nullptr;
    game::PickUpPooling* pickupPool = nullptr;
};

// The lane markers, the traffic pool with its four kinds of car and the pickup pool with its
// coin and nitro groups. Side scrapes throw their sparks at `playerBody`.
TrafficParts buildTrafficAndPickups(Scene& s, game::GameData& data, GameObject& playerBody);

}  // namespace rb::scenes
