#pragma once
// The physics layers of the game's scenes and which of them meet.
#include "platform/physics/physics_world.h"

namespace rb::scenes {

inline constexpr int kLayerPlayer = 8;            // the player's car body
inline constexpr int kLayerTrafficCar = 9;        // traffic car models
inline constexpr int kLayerTrafficCarVolume = 10; // "TrafficCarVolume": near-miss triggers of traffic cars
inline constexpr int kLayerRoad = 11;             // road sections, their triggers and side rails
inline constexpr int kLayerPickUp = 12;           // coin and nitro pickups

// Names the layers and sets the matrix. Road sections only need to see the player: their
// triggers would otherwise wake for every traffic car that drives through them.
void configureLayers(PhysicsWorld& world);

}  // namespace rb::scenes
