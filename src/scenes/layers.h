#pragma once
// The physics layers of the game's scenes and which of them meet.
//
// The player's car has three colliders on one rigid body: the body box (tag "body", layer Player),
// the car model's box (tag "Player", layer PlayerModel) and a box on the car's root (tag
// "MainPlayer", layer PlayerRoot). Near misses come from the traffic cars' "TrafficCarVolume"
// triggers meeting the body box; hits and scrapes come from the traffic cars (layer TrafficCar:
// their solid body and the hit-reaction trigger) meeting the car model. Keeping the two apart
// means a pass counts as a near miss without also being a hit, and a hit is never mistaken for a
// near miss. The road's triggers meet the root box alone: the hit blink switches the body off,
// and a chunk trigger crossed unseen would leave that chunk behind for good.
//
//                 Player  PlayerModel  PlayerRoot  TrafficCar  TrafficCarVolume  Road  Rail  PickUp
//   Player          -         -           -           -              x            -     -     x
//   PlayerModel               -           -           x              -            -     x     -
//   PlayerRoot                            -           -              -            x     -     -
//   TrafficCar                                        x              -            -     x     -
//   TrafficCarVolume                                                 -            -     -     -
//   Road: chunk triggers and the finish line; PickUp: triggers for the player's body; Rail:
//   solid, stops stray traffic.
#include "platform/physics/physics_world.h"

namespace rb::scenes {

inline constexpr int kLayerPlayer = 8;             // the player's car body, tag "body"
inline constexpr int kLayerTrafficCar = 9;         // traffic cars and their hit-reaction triggers
inline constexpr int kLayerTrafficCarVolume = 10;  // "TrafficCarVolume": near-miss triggers
inline constexpr int kLayerRoad = 11;              // road-section triggers and the finish line
inline constexpr int kLayerPickUp = 12;            // coin and nitro pickups
inline constexpr int kLayerPlayerModel = 13;       // the player's car model, tag "Player"
inline constexpr int kLayerRail = 14;              // side rails, tag "Wall"
inline constexpr int kLayerPlayerRoot = 15;        // the player's car root, tag "MainPlayer"

// Names the layers and sets the matrix above; Default (0) meets nothing of the game's.
void configureLayers(PhysicsWorld& world);

}  // namespace rb::scenes
