#include "scenes/layers.h"

namespace rb::scenes {

void configureLayers(PhysicsWorld& world) {
    world.defineLayer(kLayerPlayer, "Player");
    world.defineLayer(kLayerTrafficCar, "TrafficCar");
    world.defineLayer(kLayerTrafficCarVolume, "TrafficCarVolume");
    world.defineLayer(kLayerRoad, "Road");
    world.defineLayer(kLayerPickUp, "PickUp");
    for (int other : {0, kLayerTrafficCar, kLayerTrafficCarVolume, kLayerRoad, kLayerPickUp})
        world.setLayerCollision(kLayerRoad, other, false);
    world.setLayerCollision(kLayerPickUp, kLayerTrafficCar, false);
    world.setLayerCollision(kLayerPickUp, kLayerTrafficCarVolume, false);
}

}  // namespace rb::scenes
