/*
 * Names the game's collision layers, then rewrites the matrix between them in two passes: every
 * listed pair off, then the wanted few on.
 */
#include "scenes/layers.h"

namespace rb::scenes {

void configureLayers(PhysicsWorld& world) {
    world.defineLayer(kLayerPlayer, "Player");
    world.defineLayer(kLayerTrafficCar, "TrafficCar");
    world.defineLayer(kLayerTrafficCarVolume, "TrafficCarVolume");
    world.defineLayer(kLayerRoad, "Road");
    world.defineLayer(kLayerPickUp, "PickUp");
    world.defineLayer(kLayerPlayerModel, "PlayerModel");
    world.defineLayer(kLayerRail, "Rail");
    world.defineLayer(kLayerPlayerRoot, "PlayerRoot");
    const int game[] = {0, kLayerPlayer, kLayerTrafficCar, kLayerTrafficCarVolume, kLayerRoad,
                        kLayerPickUp, kLayerPlayerModel, kLayerRail, kLayerPlayerRoot};
    // Layer 0 is in the list although it gets no name above, so its pairs are cleared too. This
    // has to run before the enabling loop, which it would otherwise undo. A layer left out of the
    // list keeps whatever pairs it had.
    for (int a : game)
        for (int b : game) world.setLayerCollision(a, b, false);
    const int meets[][2] = {
        {kLayerPlayer, kLayerTrafficCarVolume}, {kLayerPlayerRoot, kLayerRoad}, {kLayerPlayer, kLayerPickUp},
        {kLayerPlayerModel, kLayerTrafficCar},  {kLayerPlayerModel, kLayerRail}, {kLayerTrafficCar, kLayerTrafficCar},
        {kLayerTrafficCar, kLayerRail},
    };
    for (const auto& m : meets) world.setLayerCollision(m[0], m[1], true);
}

}  // namespace rb::scenes
